// The typed D-Bus layer against a private bus daemon: values of every kind
// cross the bus and come back equal, calls get their replies and errors,
// properties read, and signals reach the matches that ask for them.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dbus/BusDaemon.h"
#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/RemoteInterface.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "tests/x11/TestServers.h"

namespace gp::dbus {
namespace {

// Two connections to one private bus daemon, a server and a client, share a single run loop, so
// neither answers nor hears anything until a test pumps that loop. A typical test exports an
// object on the server, sends calls or signals, and pumps until the callbacks have filled its
// local variables; only then does it check them. A match has to be in place before the first
// signal goes out, which a round trip to the daemon ensures. Calls waited for on other threads
// post their results back to the loop, so the main thread alone touches them.
constexpr const char* kPath = "/org/example/Thing";
constexpr const char* kInterface = "org.example.Thing";

class DBusLayerTest : public ::testing::Test {
 protected:
  // Without a daemon the test is skipped rather than failed. Both the skip and a failed assertion
  // here keep the test body from running, so bodies may use the two connections without checking
  // them.
  void SetUp() override {
    daemon = x11test::PrivateBus::start();
    if (!daemon) GTEST_SKIP() << "dbus-daemon is not installed";
    auto s = SessionBus::connect(loop, daemon->address);
    auto c = SessionBus::connect(loop, daemon->address);
    ASSERT_TRUE(s && c);
    server = std::move(*s);
    client = std::move(*c);
  }

  // The condition is tested before the deadline, so one that already holds returns true without
  // running the loop, and one met in the last 5 ms slice still counts. The steady clock keeps
  // changes of the system time out of the wait.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      loop.runFor(0.005);
    }
    return true;
  }

  // Addresses the server by its unique name, so it need not own a well-known one. This only builds
  // the message; the test adds arguments and sends it.
  Message call(const std::string& member) {
    return client->newCall(server->uniqueName(), kPath, kInterface, member);
  }

  // The server's object with a signal "Value", each one it sends to `heard`.
  void listen(SessionBus::SignalHandler heard) {
    Interface thing(kInterface);
    // Tests emit arguments of many types under this one signal, so the empty signature here says
    // nothing about them; what counts is the signature of the message that arrives.
    thing.signal("Value", "");
    auto object = ExportedObject::add(*server, kPath, std::move(thing));
    ASSERT_TRUE(object);
    // Kept in the fixture because the object must stay exported after this function returns.
    values = std::move(*object);
    // The last field would filter on the first argument; left empty, it lets each value through.
    auto slot = client->match({server->uniqueName(), kPath, kInterface, "Value", ""}, std::move(heard));
    ASSERT_TRUE(slot);
    // The match lasts only as long as its slot, so the slot outlives this call too.
    valuesHeard = std::move(*slot);
    // The match is in place once a call made after it has its answer.
    ASSERT_TRUE(client->nameHasOwner(server->uniqueName().c_str()));
  }

  // The order of these members matters, as they are destroyed from last to first: the match and
  // the exported object go before the connections, those before the loop they run on, the loop
  // before its clock, and the daemon last.
  std::unique_ptr<x11test::PrivateBus> daemon;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<SessionBus> server, client;
  std::unique_ptr<ExportedObject> values;
  Slot valuesHeard;
};

// One value sent as a signal's argument: its signature on the wire, and
// whether what arrived reads back equal.
struct Case {
  std::string name, signature;
  // Returns whether the emit was accepted, not whether anything arrived.
  std::function<bool(ExportedObject&)> send;
  std::function<bool(Message&)> arrived;
};

// The expected signature comes from the C++ type, not from the message, so a type written wrongly
// and read back the same wrong way still shows up. Both lambdas copy the value, since they run
// after this function has returned.
template <typename T>
Case roundTrip(std::string name, T value) {
  return {std::move(name), signatureOf<T>(), [value](ExportedObject& o) { return o.emit("Value", value); },
          [value](Message& m) {
            // Being at the end matters as much as equality: an extra argument after a correct
            // value would otherwise pass.
            T got{};
            return m.read(got) && got == value && m.atEnd();
          }};
}

TEST_F(DBusLayerTest, EveryKindOfValueCrossesTheBusUnchanged) {
  using Pixmap = std::tuple<int32_t, int32_t, std::vector<uint8_t>>;
  // A vector of pairs, with keys that are not in alphabetical order, compares equal only if the
  // entries arrive in the order they were sent; a map would hide a reordering.
  std::vector<std::pair<std::string, Variant>> properties = {
      {"type", Variant("standard")}, {"enabled", Variant(true)}, {"count", Variant(uint32_t{7})}};
  // The numbers include the ends of their ranges, such as 255 for a byte and the lowest int32,
  // where a wrong width or sign would change the value. Empty strings and arrays and zero bytes
  // cover lengths that must not be taken from a terminator.
  const std::vector<Case> cases = {
      roundTrip("bool", true),
      roundTrip("false", false),
      roundTrip("byte", uint8_t{255}),
      roundTrip("int16", int16_t{-2}),
      roundTrip("uint16", uint16_t{65535}),
      roundTrip("int32", int32_t{-2147483647 - 1}),
      roundTrip("uint32", uint32_t{4294967295u}),
      roundTrip("int64", int64_t{-5'000'000'000}),
      roundTrip("uint64", uint64_t{18'446'744'073'709'551'615u}),
      roundTrip("double", -1.5),
      roundTrip("text", std::string("naïve ☃ 'quoted'")),
      roundTrip("empty text", std::string()),
      roundTrip("object path", ObjectPath{"/org/example/a_1"}),
      roundTrip("signature", Signature{"a{sv}"}),
      roundTrip("ints", std::vector<int32_t>{1, -2, 3}),
      roundTrip("bytes with a zero", std::vector<uint8_t>{0, 1, 255, 0}),
      roundTrip("bools", std::vector<bool>{true, false, true}),
      roundTrip("strings", std::vector<std::string>{"a", "", "c"}),
      roundTrip("no strings", std::vector<std::string>{}),
      roundTrip("dictionary", std::map<std::string, int32_t>{{"b", 2}, {"a", 1}}),
      roundTrip("a{sv} in order", properties),
      roundTrip("struct", Pixmap{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}}),
      roundTrip("array of structs", std::vector<Pixmap>{{1, 1, {9, 9, 9, 9}}, {0, 0, {}}}),
      roundTrip("struct in struct", std::tuple<std::string, std::vector<Pixmap>, std::string>{"", {}, "tip"}),
      roundTrip("variant", Variant(std::string("inside"))),
      roundTrip("variant in variant", Variant(Variant(uint32_t{1}))),
      roundTrip("variant of a known type", InVariant<std::tuple<std::string, ObjectPath>>{{":1.5", {"/a"}}}),
  };

  std::vector<Message> heard;
  // The handler is only lent the message, so it takes a reference of its own; the values are read
  // after the loop has been pumped.
  listen([&](Message& m) { heard.push_back(Message::ref(m.get())); });

  for (const Case& c : cases) ASSERT_TRUE(c.send(*values)) << c.name;
  ASSERT_TRUE(pumpUntil([&] { return heard.size() == cases.size(); })) << heard.size();
  // Pairing by index works because the bus keeps the order of messages from one sender to one
  // receiver.
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(heard[i].signature(), cases[i].signature) << cases[i].name;
    EXPECT_TRUE(cases[i].arrived(heard[i])) << cases[i].name;
  }
}

TEST_F(DBusLayerTest, AVariantReadsThroughNestingAndKeepsTheSignatureOfWhatItDoesNotHold) {
  std::vector<Variant> heard;
  listen([&](Message& m) {
    Variant v;
    // A variant that fails to read adds nothing, so the wait for two entries below would run out.
    if (m.read(v)) heard.push_back(v);
  });
  ASSERT_TRUE(values->emit("Value", Variant(Variant(uint32_t{1}))));
  ASSERT_TRUE(values->emit("Value", Variant(std::tuple<int32_t, std::string>{4, "x"})));
  ASSERT_TRUE(pumpUntil([&] { return heard.size() == 2; }));

  // The value sits two variants deep and is reached in one step; asking for another type gives
  // nothing instead of a conversion.
  EXPECT_EQ(heard[0].get<uint32_t>(), 1u);
  EXPECT_EQ(heard[0].get<std::string>(), std::nullopt);
  // For a struct the signature is still known, but its first member, the 4, is not handed out as
  // if it were the whole value.
  EXPECT_EQ(heard[1].signature(), "(is)");
  EXPECT_EQ(heard[1].get<int32_t>(), std::nullopt);
}

TEST_F(DBusLayerTest, AVariantOfAnotherTypeThanTheOneExpectedDoesNotRead) {
  std::vector<bool> read;
  listen([&](Message& m) {
    InVariant<bool> v;
    // Adds one entry per signal whether or not it reads, so the wait can count to three. The one
    // bool sent is true, so a false here means the read failed.
    read.push_back(m.read(v) && v.value);
  });
  ASSERT_TRUE(values->emit("Value", Variant(true)));
  ASSERT_TRUE(values->emit("Value", Variant(std::string("true"))));
  // A bare int32 with no variant around it has to be refused as well.
  ASSERT_TRUE(values->emit("Value", int32_t{1}));
  ASSERT_TRUE(pumpUntil([&] { return read.size() == 3; }));
  EXPECT_EQ(read, (std::vector<bool>{true, false, false}));
}

TEST_F(DBusLayerTest, CallsGetTheirRepliesTheirErrorsAndTheProperties) {
  std::string caller;
  Interface thing(kInterface);
  thing.method("Add", "ii", "i",
               [&](MethodCall& call) {
                 int32_t a = 0, b = 0;
                 // Noted on the server's side, to be compared with the client's unique name, which
                 // the daemon puts on each message.
                 caller = call.sender();
                 if (call.read(a, b)) call.reply(a + b);
               })
      .method("Refuse", "", "", [](MethodCall& call) { call.fail("org.example.Error.Refused", "not today"); })
      .method("Quiet", "", "", [](MethodCall&) {})
      .property("Title", [] { return std::string("Thing"); })
      .property("Sizes", [] { return std::vector<int32_t>{16, 32}; }, Change::Invalidates);
  auto object = ExportedObject::add(*server, kPath, std::move(thing));
  ASSERT_TRUE(object);

  // Two layers: the outer optional is empty until the callback has run, the inner one holds either
  // the value or an error. Hence *sum asks whether the call succeeded and **sum is the number.
  std::optional<Expected<int32_t>> sum;
  Message add = call("Add");
  ASSERT_TRUE(add.append(int32_t{2}, int32_t{3}));
  ASSERT_TRUE(client->call<int32_t>(add, [&](Expected<int32_t> r) { sum = std::move(r); }));

  std::optional<BusError> refused, unknown;
  std::optional<bool> quietAnswered;
  Message refuse = call("Refuse");
  // The untyped call hands over the reply message itself, error replies included, so the callback
  // has to ask it for the error.
  ASSERT_TRUE(client->call(refuse, [&](Message& reply) { refused = reply.error(); }));
  Message missing = call("NoSuchMethod");
  ASSERT_TRUE(client->call(missing, [&](Message& reply) { unknown = reply.error(); }));
  Message quiet = call("Quiet");
  ASSERT_TRUE(client->call(quiet, [&](Message& reply) { quietAnswered = !reply.isError(); }));

  std::optional<Expected<Variant>> title, sizes;
  std::optional<Expected<bool>> wrongType;
  // Properties are read through the standard Properties interface; the interface and property
  // names at the end are the arguments of Get.
  Message getTitle = client->newCall(server->uniqueName(), kPath, "org.freedesktop.DBus.Properties", "Get",
                                     kInterface, "Title");
  ASSERT_TRUE(client->call<Variant>(getTitle, [&](Expected<Variant> r) { title = std::move(r); }));
  Message getSizes = client->newCall(server->uniqueName(), kPath, "org.freedesktop.DBus.Properties", "Get",
                                     kInterface, "Sizes");
  ASSERT_TRUE(client->call<Variant>(getSizes, [&](Expected<Variant> r) { sizes = std::move(r); }));
  // Add replies with an int32 while the caller asks for a bool, so the call itself succeeds on the
  // bus and the mismatch is found when the reply is read.
  Message again = call("Add");
  ASSERT_TRUE(again.append(int32_t{1}, int32_t{1}));
  ASSERT_TRUE(client->call<bool>(again, [&](Expected<bool> r) { wrongType = std::move(r); }));

  // Waits for all seven answers together, as the callbacks write to locals of this test.
  ASSERT_TRUE(pumpUntil([&] { return sum && refused && unknown && quietAnswered && title && sizes && wrongType; }));
  ASSERT_TRUE(*sum);
  EXPECT_EQ(**sum, 5);
  EXPECT_EQ(caller, client->uniqueName());
  EXPECT_EQ(refused->name, "org.example.Error.Refused");
  EXPECT_EQ(refused->text(), "org.example.Error.Refused: not today");
  EXPECT_EQ(unknown->name, "org.freedesktop.DBus.Error.UnknownMethod");
  EXPECT_TRUE(*quietAnswered) << "a method that says nothing still answers";
  ASSERT_TRUE(*title);
  EXPECT_EQ((*title)->get<std::string>(), "Thing");
  ASSERT_TRUE(*sizes);
  EXPECT_EQ((*sizes)->signature(), "ai");
  ASSERT_FALSE(*wrongType);
  EXPECT_EQ(wrongType->error().message, "a reply of type i where b was expected");
}

TEST_F(DBusLayerTest, ACallToNobodyFailsAndABadNameIsRefusedAtOnce) {
  std::optional<Expected<void>> answer;
  Message nobody = client->newCall("org.example.Nobody", kPath, kInterface, "Hello");
  // Sending succeeds even though nobody owns the name; the daemon's error reply arrives later,
  // through the callback.
  ASSERT_TRUE(client->call<void>(nobody, [&](Expected<void> r) { answer = std::move(r); }));
  ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); }));
  ASSERT_FALSE(*answer);
  EXPECT_NE(answer->error().message.find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos)
      << answer->error().message;

  // An object path must start with a slash and may not contain spaces, so no message is built, and
  // sending the empty one is refused without waiting for the loop.
  Message badPath = client->newCall("org.example.Nobody", "not a path", kInterface, "Hello");
  EXPECT_FALSE(badPath);
  EXPECT_FALSE(client->call(badPath, [](Message&) {}));
}

TEST_F(DBusLayerTest, ASignalReachesOnlyTheMatchesThatAskForItAndNoneOnceTheSlotGoes) {
  Interface thing(kInterface);
  thing.signal("Changed", "s");
  auto object = ExportedObject::add(*server, kPath, std::move(thing));
  ASSERT_TRUE(object);
  std::vector<std::string> wanted, all;
  auto only = client->match({server->uniqueName(), kPath, kInterface, "Changed", "wanted"}, [&](Message& m) {
    std::string s;
    if (m.read(s)) wanted.push_back(s);
  });
  // Empty fields put no condition on the match, so this one hears both signals whatever their
  // argument.
  auto every = client->match({"", "", kInterface, "", ""}, [&](Message& m) {
    std::string s;
    if (m.read(s)) all.push_back(s);
  });
  ASSERT_TRUE(only && every);
  // These matches are made without listen(), so the test needs its own round trip before the first
  // emit.
  ASSERT_TRUE(client->nameHasOwner(server->uniqueName().c_str()));

  ASSERT_TRUE((*object)->emit("Changed", "other"));
  ASSERT_TRUE((*object)->emit("Changed", "wanted"));
  // The wide match shows when both signals have come through, so the narrow one can be checked for
  // what it did not get without sleeping for a fixed time.
  ASSERT_TRUE(pumpUntil([&] { return all.size() == 2; }));
  EXPECT_EQ(wanted, std::vector<std::string>{"wanted"});

  // Dropping the slot ends the narrow match only: the next signal brings the wide one to three
  // while the narrow one stays at one.
  only->reset();
  ASSERT_TRUE((*object)->emit("Changed", "wanted"));
  ASSERT_TRUE(pumpUntil([&] { return all.size() == 3; }));
  EXPECT_EQ(wanted.size(), 1u);
}

// A call waited for: on the main thread it waits right there; from two other
// threads at once each gets its own reply while the main loop runs, as the
// terminals' services on their queue do; an error reply, a service nobody
// runs and a peer that never answers each come back as an error.
TEST_F(DBusLayerTest, WaitedCallsGetTheirRepliesFromTheMainThreadAndFromOthers) {
  Interface thing(kInterface);
  thing.method("Add", "ii", "i",
               [](MethodCall& call) {
                 int32_t a = 0, b = 0;
                 if (call.read(a, b)) call.reply(a + b);
               })
      .method("Refuse", "", "", [](MethodCall& call) { call.fail("org.example.Error.Refused", "not today"); });
  auto object = ExportedObject::add(*server, kPath, std::move(thing));
  ASSERT_TRUE(object);
  RemoteInterface remote(*client, server->uniqueName(), kPath, kInterface);

  // The main thread: the server answers on this same loop, so only the
  // daemon's own answers can be waited for here.
  auto pid = BusDaemon(*client).processOfNow(server->uniqueName(), 2);
  ASSERT_TRUE(pid) << pid.error().message;
  // Both connections belong to this test process, so the daemon reports its own process id for the
  // server.
  EXPECT_EQ(*pid, getpid());
  auto nobody = RemoteInterface(*client, "org.example.Nobody", kPath, kInterface).wait<int32_t>(2, "Add", 1, 2);
  ASSERT_FALSE(nobody);
  EXPECT_NE(nobody.error().message.find("org.freedesktop.DBus.Error.ServiceUnknown"), std::string::npos)
      << nobody.error().message;

  // Two other threads at once, and a third refused.
  std::optional<Expected<int32_t>> sums[2];
  std::optional<Expected<void>> refused;
  std::vector<std::thread> callers;
  for (int i = 0; i < 2; ++i)
    callers.emplace_back([&, i] {
      // The sums differ, 0 + 40 and 1 + 40, so replies handed to the wrong thread would be
      // noticed.
      auto sum = remote.wait<int32_t>(2, "Add", int32_t{i}, int32_t{40});
      // The result is stored on the main loop, the same thread that reads it in pumpUntil, so no
      // lock is needed.
      loop.async([&, i, sum] { sums[i] = sum; });
    });
  callers.emplace_back([&] {
    auto r = remote.wait<void>(2, "Refuse");
    loop.async([&, r] { refused = r; });
  });
  // The loop must be pumped before the threads are joined: the server answers on it, and joining
  // first would leave the calls waiting until they time out.
  ASSERT_TRUE(pumpUntil([&] { return sums[0] && sums[1] && refused; }));
  for (std::thread& t : callers) t.join();
  ASSERT_TRUE(*sums[0] && *sums[1]);
  EXPECT_EQ(**sums[0], 40);
  EXPECT_EQ(**sums[1], 41);
  ASSERT_FALSE(*refused);
  EXPECT_NE(refused->error().message.find("org.example.Error.Refused: not today"), std::string::npos)
      << refused->error().message;

  // A peer whose loop never runs never answers: the call times out.
  RunLoop stopped{clock.media()};
  // The connection is real, so the daemon knows the name and delivers the call; this sets it apart
  // from the name nobody owns above, which fails at once.
  auto m = SessionBus::connect(stopped, daemon->address);
  ASSERT_TRUE(m);
  std::unique_ptr<SessionBus> mute = std::move(*m);
  std::optional<Expected<int32_t>> late;
  // The name is copied before the thread starts, so the thread never touches the mute connection.
  // Its 0.2 s limit lies well within the 5 s that pumpUntil allows.
  std::thread waiter([&, name = mute->uniqueName()] {
    auto r = RemoteInterface(*client, name, kPath, kInterface).wait<int32_t>(0.2, "Add", 1, 2);
    loop.async([&, r] { late = r; });
  });
  ASSERT_TRUE(pumpUntil([&] { return late.has_value(); }));
  waiter.join();
  ASSERT_FALSE(*late);
  EXPECT_EQ(late->error().code, ETIMEDOUT) << late->error().message;
}

TEST(DBusMatchRule, ValuesAreQuotedAndAQuoteInsideOneIsEscaped) {
  // An empty field is left out of the rule altogether, here the first argument, rather than
  // written as an empty value that would have to match.
  EXPECT_EQ((Match{"org.a", "/p", "org.i", "M", ""}.rule()),
            "type='signal',sender='org.a',path='/p',interface='org.i',member='M'");
  // A backslash does not escape inside quotes, so the quoted part is closed, an escaped quote
  // follows, and a new quoted part opens: it's becomes 'it'\''s'.
  EXPECT_EQ((Match{"", "", "", "", "it's"}.rule()), "type='signal',arg0='it'\\''s'");
}

}  // namespace
}  // namespace gp::dbus
