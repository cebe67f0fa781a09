#pragma once
// A connection to a bus through sd-bus, driven by our main loop: its
// descriptor is a source on the loop and its time-outs are loop timers, so
// no thread of its own. Every call is asynchronous; the main loop never
// waits on the bus (nameHasOwner, at start, is the one exception). Whatever
// is sent goes out on the loop's next turn. The floors that speak a
// protocol on the session bus (the tray, the portal, accessibility, the
// Wayland desktops, the terminals' services, dconf) share one, which the
// program opens in one place (SessionBusLink); the accessibility bus has its
// own. Product code speaks through the proxies built on RemoteInterface,
// which write each remote interface's names once.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbus/Message.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"

typedef struct sd_bus_slot sd_bus_slot;

namespace gp {
class MainLoop;
}

namespace gp::dbus {

// A registration on the bus (a signal match, an exported object) that ends
// when this goes.
struct SlotDeleter {
  void operator()(sd_bus_slot* s) const;
};
using Slot = std::unique_ptr<sd_bus_slot, SlotDeleter>;

// The signals a match lets through; an empty field matches anything.
// `sender` is a bus name: the daemon lets through only what its owner sends.
struct Match {
  std::string sender, path, interface, member, arg0;
  // The rule in the daemon's words, every value quoted.
  std::string rule() const;
};

class SessionBus {
 public:
  using ReplyHandler = std::function<void(Message& reply)>;
  using SignalHandler = std::function<void(Message& signal)>;

  // `address` empty: the user's session bus (DBUS_SESSION_BUS_ADDRESS).
  static Expected<std::unique_ptr<SessionBus>> connect(MainLoop& loop, const std::string& address);
  ~SessionBus();
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  MainLoop& loop() const { return loop_; }
  // Our unique name (":1.42").
  std::string uniqueName() const;

  // A method call with its arguments appended; an empty message when the
  // names are not valid ones (call() then fails).
  template <typename... A>
  Message newCall(const std::string& destination, const std::string& path, const std::string& interface,
                  const std::string& member, const A&... args) {
    return Message::methodCall(bus_, destination, path, interface, member, args...);
  }

  // Sends a call. Its reply (an error reply when it fails or times out)
  // reaches `done` on the main loop; the bus keeps `done` until then, so an
  // owner that may go first hands in a weakly bound one. `timeout` 0: the
  // bus's default (25 s).
  Expected<void> call(Message& call, ReplyHandler done, double timeout = 0);
  // The same with the reply as its one value of type R (void: none).
  template <typename R, typename F>
  Expected<void> call(Message& m, F done, double timeout = 0) {
    return call(m, ReplyHandler([done = std::move(done)](Message& reply) mutable { done(replyValue<R>(reply)); }),
                timeout);
  }
  // Sends a call nobody waits for, or a signal.
  Expected<void> send(Message& message);
  // Signals that match, to `fn` on the main loop, until the slot goes.
  Expected<Slot> match(const Match& match, SignalHandler fn);
  // The unique name that owns `name` now, to `done`; an error when nobody does.
  Expected<void> askOwner(const std::string& name, std::function<void(Expected<std::string>)> done);
  // Asks for a well-known name; whether it is granted is not waited for.
  void requestName(const std::string& name);
  // Writes out what is queued now (before the program ends, say).
  void flush();

  // Sends the call `make` builds and waits at most `timeout` seconds for
  // its reply's one value of type R (void: none). On the main thread it waits
  // right there (what comes meanwhile is handled after). From another thread
  // the call is built, sent and its reply read on the main loop, so that no
  // message crosses threads, while this thread waits: the main loop must not
  // wait on the caller meanwhile.
  template <typename R>
  Expected<R> callAndWait(std::function<Message(SessionBus&)> make, double timeout) {
    std::optional<Expected<R>> out;
    auto waited = waitForReply(std::move(make), [&out](Message& reply) { out = replyValue<R>(reply); }, timeout);
    if (!waited) return waited.error();
    return std::move(*out);
  }

  // Whether a program owns `name` now. The one call that waits (at most
  // `timeoutUsec`): choosing a desktop at start needs the answer first.
  bool nameHasOwner(const char* name, std::uint64_t timeoutUsec = 1'000'000);

  // Writes what is queued and handles what came meanwhile.
  void kick();
  Slot slot(sd_bus_slot* s) const { return Slot(s); }

 private:
  // The connection itself, for the tests' stand-ins alone (RawBus.h).
  friend sd_bus* rawBus(SessionBus& bus);
  // What a caller on another thread reaches the connection through: null
  // once the connection went.
  struct Anchor {
    SessionBus* bus;
    // A waiter gave up before the main loop took its call (the program is
    // ending, say): the next ones wait briefly, until the loop takes one.
    std::atomic<bool> stalled{false};
  };

  SessionBus(MainLoop& loop, sd_bus* bus);
  // callAndWait without its type: `read` gets a reply that is no error,
  // on the main thread, before this returns (never after).
  Expected<void> waitForReply(std::function<Message(SessionBus&)> make, std::function<void(Message&)> read,
                              double timeout);
  Expected<void> waitHere(Message& call, const std::function<void(Message&)>& read, double timeout);
  void pump();
  void armTimeout();

  MainLoop& loop_;
  sd_bus* bus_;
  LoopHandle source_;
  bool timerArmed_ = false;
  bool kickPosted_ = false;
  std::shared_ptr<Anchor> anchor_;
  WeakPtrFactory<SessionBus> weak_{this};
};

}  // namespace gp::dbus
