#include "platform/dbus/SessionBus.h"

#include <systemd/sd-bus.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/dbus/RawBus.h"
#include "platform/foundation/MainLoop.h"

namespace gp::dbus {

void SlotDeleter::operator()(sd_bus_slot* s) const { sd_bus_slot_unref(s); }

namespace {

// A handler the bus holds for a slot: freed with the slot, and kept alive
// while it runs even when it ends its own slot.
using Handler = std::function<void(Message&)>;
using HeldHandler = std::shared_ptr<Handler>;

int runHandler(sd_bus_message* m, void* data, sd_bus_error*) {
  HeldHandler keep = *static_cast<HeldHandler*>(data);
  Message message = Message::ref(m);
  if (*keep) (*keep)(message);
  return 0;
}

void freeHandler(void* data) { delete static_cast<HeldHandler*>(data); }

// Ties a new handler to the slot sd-bus made for it.
void holdIn(sd_bus_slot* slot) { sd_bus_slot_set_destroy_callback(slot, freeHandler); }

std::string quoted(const std::string& value) {
  // Inside a rule a quote can only be written outside quotes, escaped.
  std::string out = "'";
  for (char c : value) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string errnoText(const char* what, int r) { return std::string(what) + ": " + std::strerror(-r); }

}  // namespace

std::string Match::rule() const {
  std::string out = "type='signal'";
  auto add = [&out](const char* key, const std::string& value) {
    if (!value.empty()) out += std::string(",") + key + "=" + quoted(value);
  };
  add("sender", sender);
  add("path", path);
  add("interface", interface);
  add("member", member);
  add("arg0", arg0);
  return out;
}

Expected<std::unique_ptr<SessionBus>> SessionBus::connect(MainLoop& loop, const std::string& address) {
  sd_bus* bus = nullptr;
  int r = 0;
  if (address.empty()) {
    r = sd_bus_open_user(&bus);
  } else {
    r = sd_bus_new(&bus);
    if (r >= 0) r = sd_bus_set_address(bus, address.c_str());
    if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0) r = sd_bus_start(bus);
  }
  if (r < 0) {
    if (bus) sd_bus_unref(bus);
    // What sd-bus says of a login without a bus ("No medium found") tells a
    // user nothing.
    if (address.empty() && r == -ENOMEDIUM)
      return makeError("no session bus: DBUS_SESSION_BUS_ADDRESS is not set and there is no user bus socket");
    return makeError(std::string("no session bus: ") + strerror(-r));
  }
  return std::unique_ptr<SessionBus>(new SessionBus(loop, bus));
}

SessionBus::SessionBus(MainLoop& loop, sd_bus* bus) : loop_(loop), bus_(bus), anchor_(std::make_shared<Anchor>()) {
  anchor_->bus = this;
  source_ = loop_.addFdSource(sd_bus_get_fd(bus_), [this] { pump(); });
  kick();
}

SessionBus::~SessionBus() {
  anchor_->bus = nullptr;
  weak_.invalidateWeakPtrs();
  source_.invalidate();
  // Frees the handlers of calls still out, unrun.
  sd_bus_flush_close_unref(bus_);
}

std::string SessionBus::uniqueName() const {
  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus_, &unique) < 0 || !unique) return {};
  return unique;
}

Expected<void> SessionBus::call(Message& call, ReplyHandler done, double timeout) {
  if (!call) return makeError("cannot make the call");
  auto* held = new HeldHandler(std::make_shared<Handler>(std::move(done)));
  const std::uint64_t usec = timeout > 0 ? static_cast<std::uint64_t>(std::ceil(timeout * 1e6)) : 0;
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_call_async(bus_, &slot, call.get(), runHandler, held, usec);
  if (r < 0) {
    delete held;
    return makeError(errnoText(("cannot call " + call.member()).c_str(), r), -r);
  }
  // Floating: the bus keeps the slot until the reply (or its time-out) came,
  // and frees the handler with it, also when the bus goes first.
  holdIn(slot);
  sd_bus_slot_set_floating(slot, 1);
  sd_bus_slot_unref(slot);
  kick();
  return {};
}

Expected<void> SessionBus::send(Message& message) {
  if (!message) return makeError("cannot make the message");
  uint8_t type = 0;
  if (sd_bus_message_get_type(message.get(), &type) >= 0 && type == SD_BUS_MESSAGE_METHOD_CALL)
    (void)sd_bus_message_set_expect_reply(message.get(), 0);
  const int r = sd_bus_send(bus_, message.get(), nullptr);
  if (r < 0) return makeError(errnoText(("cannot send " + message.member()).c_str(), r), -r);
  kick();
  return {};
}

Expected<Slot> SessionBus::match(const Match& match, SignalHandler fn) {
  auto* held = new HeldHandler(std::make_shared<Handler>(std::move(fn)));
  sd_bus_slot* slot = nullptr;
  const int r = sd_bus_add_match_async(bus_, &slot, match.rule().c_str(), runHandler, nullptr, held);
  if (r < 0) {
    delete held;
    return makeError(errnoText("cannot listen on the bus", r), -r);
  }
  holdIn(slot);
  kick();
  return Slot(slot);
}

Expected<void> SessionBus::askOwner(const std::string& name, std::function<void(Expected<std::string>)> done) {
  Message m = newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner", name);
  return call<std::string>(m, std::move(done));
}

void SessionBus::requestName(const std::string& name) {
  (void)sd_bus_request_name_async(bus_, nullptr, name.c_str(), 0, nullptr, nullptr);
  kick();
}

void SessionBus::flush() { sd_bus_flush(bus_); }

sd_bus* rawBus(SessionBus& bus) { return bus.bus_; }

namespace {

// An error reply as an error, with the errno sd-bus gives its name.
Error replyError(Message& reply, const std::string& what) {
  const int code = sd_bus_message_get_errno(reply.get());
  auto e = reply.error();
  return makeError(what + ": " + (e ? e->text() : std::string("an error reply")), code > 0 ? code : EIO);
}

// A call made for a thread that waits: the reply is read on the main loop
// unless the waiter gave up first.
struct WaitedCall {
  std::mutex mu;
  std::condition_variable answered;
  bool started = false;  // the main loop took the call
  bool done = false;
  bool abandoned = false;
  Expected<void> result;
  std::function<void(Message&)> read;

  void finish(Expected<void> outcome, Message* reply) {
    std::lock_guard lock(mu);
    if (abandoned || done) return;
    if (outcome && reply) read(*reply);
    result = std::move(outcome);
    done = true;
    answered.notify_all();
  }
};

}  // namespace

Expected<void> SessionBus::waitHere(Message& call, const std::function<void(Message&)>& read, double timeout) {
  const std::string what = call.destination() + " " + call.member();
  // Never 0, which would mean the bus's default of 25 s.
  const std::uint64_t usec = timeout <= 0 ? 1 : static_cast<std::uint64_t>(std::ceil(timeout * 1e6));
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  const int r = sd_bus_call(bus_, call.get(), usec, &error, &reply);
  kick();  // what came while we waited
  if (r < 0) {
    std::string text = error.name ? std::string(error.name) + ": " + (error.message ? error.message : "")
                                  : std::strerror(-r);
    sd_bus_error_free(&error);
    return makeError(what + ": " + text, -r);
  }
  Message answer = Message::adopt(reply);
  read(answer);
  return {};
}

Expected<void> SessionBus::waitForReply(std::function<Message(SessionBus&)> make, std::function<void(Message&)> read,
                                        double timeout) {
  if (loop_.isMainThread()) {
    Message call = make(*this);
    if (!call) return makeError("the call could not be made", EINVAL);
    return waitHere(call, read, timeout);
  }
  // Nothing of this object is touched below but through the anchor: it may
  // go meanwhile.
  std::shared_ptr<Anchor> anchor = anchor_;
  auto waited = std::make_shared<WaitedCall>();
  waited->read = std::move(read);
  loop_.async([anchor, waited, make = std::move(make), timeout] {
    anchor->stalled = false;
    {
      std::lock_guard lock(waited->mu);
      waited->started = true;
    }
    SessionBus* bus = anchor->bus;
    if (!bus) return waited->finish(makeError("the session bus is gone", ENOTCONN), nullptr);
    Message call = make(*bus);
    if (!call) return waited->finish(makeError("the call could not be made", EINVAL), nullptr);
    const std::string what = call.destination() + " " + call.member();
    auto sent = bus->call(
        call,
        [waited, what](Message& reply) {
          if (reply.isError()) return waited->finish(replyError(reply, what), nullptr);
          waited->finish({}, &reply);
        },
        timeout);
    if (!sent) waited->finish(makeError(what + ": " + sent.error().message, sent.error().code), nullptr);
  });
  // The bus times the call out itself; the margin covers a main loop busy
  // meanwhile, and one that no longer runs (then the next calls wait only
  // briefly, until it takes one again).
  std::unique_lock lock(waited->mu);
  const double margin = anchor->stalled ? 0.1 : (timeout > 0 ? timeout + 1.0 : 26.0);
  if (!waited->answered.wait_for(lock, std::chrono::duration<double>(margin), [&] { return waited->done; })) {
    waited->abandoned = true;
    if (!waited->started) anchor->stalled = true;
    return makeError("no answer on the session bus in time", ETIMEDOUT);
  }
  return std::move(waited->result);
}

void SessionBus::kick() {
  if (kickPosted_) return;
  kickPosted_ = true;
  loop_.async(weak_.bind([](SessionBus& self) {
    self.kickPosted_ = false;
    self.pump();
  }));
}

bool SessionBus::nameHasOwner(const char* name, std::uint64_t timeoutUsec) {
  Message call = newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                         name);
  if (!call) return false;
  sd_bus_message* reply = nullptr;
  bool owned = false;
  if (sd_bus_call(bus_, call.get(), timeoutUsec, nullptr, &reply) >= 0) {
    Message answer = Message::adopt(reply);
    if (!answer.read(owned)) owned = false;
  }
  kick();  // what came while we waited
  return owned;
}

void SessionBus::pump() {
  while (sd_bus_process(bus_, nullptr) > 0) {
  }
  // Messages are small and the daemon reads promptly: writing them out now
  // keeps the loop free of write readiness.
  sd_bus_flush(bus_);
  if (!sd_bus_is_open(bus_)) {
    source_.invalidate();
    return;
  }
  armTimeout();
}

void SessionBus::armTimeout() {
  // Calls waiting for a reply time out; sd-bus says when the first one does.
  uint64_t usec = 0;
  if (timerArmed_ || sd_bus_get_timeout(bus_, &usec) <= 0 || usec == UINT64_MAX) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t nowUsec = static_cast<uint64_t>(now.tv_sec) * 1000000 + static_cast<uint64_t>(now.tv_nsec) / 1000;
  double wait = usec > nowUsec ? static_cast<double>(usec - nowUsec) / 1e6 : 0;
  timerArmed_ = true;
  loop_.after(wait, weak_.bind([](SessionBus& self) {
    self.timerArmed_ = false;
    self.pump();
  }));
}

}  // namespace gp::dbus
