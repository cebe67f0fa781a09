#pragma once
// An object of ours on the bus: one interface's methods, properties and
// signals, described as C++ callbacks and answered on the main loop.
//
//   Interface item("org.example.Item");
//   item.method("Activate", "ii", "", [this](MethodCall& call) { ... })
//       .property("Title", [this] { return title_; }, Change::Invalidates)
//       .signal("NewTitle", "");
//   auto object = ExportedObject::add(bus, "/Item", std::move(item));
//   (*object)->emit("NewTitle");
//
// The object leaves the bus when it goes. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dbus/Message.h"
#include "platform/dbus/SessionBus.h"

namespace gp::dbus {

// A call being answered. A method that neither replies nor fails answers
// when it returns: an empty reply, or InvalidArgs when its arguments did
// not read.
class MethodCall {
 public:
  explicit MethodCall(Message message) : message_(std::move(message)) {}

  std::string sender() const { return message_.sender(); }
  template <typename... T>
  bool read(T&... out) {
    if (message_.read(out...)) return true;
    unreadable_ = true;
    return false;
  }
  // Sends the reply now (before what the method does next).
  template <typename... T>
  void reply(const T&... values) {
    Message out = newReply();
    if (out.append(values...)) sendReply(out);
  }
  void fail(const std::string& name, const std::string& text);
  bool answered() const { return answered_; }
  bool unreadable() const { return unreadable_; }

 private:
  Message newReply();
  void sendReply(Message& reply);

  Message message_;
  bool answered_ = false;
  bool unreadable_ = false;
};

// How hosts learn that a property changed.
enum class Change { Const, Invalidates };

class Interface {
 public:
  using Method = std::function<void(MethodCall&)>;
  using Getter = std::function<bool(Message& reply)>;

  explicit Interface(std::string name) : name_(std::move(name)) {}

  // `in` and `out` are the signatures of the arguments and the reply.
  Interface& method(std::string name, std::string in, std::string out, Method fn);
  // `get` returns the property's value; its type gives the signature.
  template <typename F>
  Interface& property(std::string name, F get, Change change = Change::Const) {
    using T = std::decay_t<std::invoke_result_t<F&>>;
    return rawProperty(std::move(name), Marshal<T>::signature(),
                       [get = std::move(get)](Message& m) mutable { return Marshal<T>::append(m, get()); }, change);
  }
  Interface& signal(std::string name, std::string signature);

 private:
  friend class ExportedObject;
  struct MethodEntry {
    std::string name, in, out;
    Method fn;
  };
  struct PropertyEntry {
    std::string name, signature;
    Getter get;
    Change change;
  };
  struct SignalEntry {
    std::string name, signature;
  };
  Interface& rawProperty(std::string name, std::string signature, Getter get, Change change);

  std::string name_;
  std::vector<MethodEntry> methods_;
  std::vector<PropertyEntry> properties_;
  std::vector<SignalEntry> signals_;
};

class ExportedObject {
 public:
  static Expected<std::unique_ptr<ExportedObject>> add(SessionBus& bus, std::string path, Interface interface);
  ~ExportedObject();
  ExportedObject(const ExportedObject&) = delete;
  ExportedObject& operator=(const ExportedObject&) = delete;

  const std::string& path() const { return path_; }
  // Sends one of the interface's signals with its arguments.
  template <typename... A>
  bool emit(const std::string& member, const A&... args) {
    Message m = newSignal(member);
    return m.append(args...) && bus_.send(m).ok();
  }

 private:
  ExportedObject(SessionBus& bus, std::string path, Interface interface);
  Message newSignal(const std::string& member);
  // sd-bus's table of the interface and the functions it calls.
  struct Table;
  friend struct Table;

  SessionBus& bus_;
  std::string path_;
  Interface interface_;  // the table points into it: never moved
  std::unique_ptr<Table> table_;
  Slot slot_;
};

}  // namespace gp::dbus
