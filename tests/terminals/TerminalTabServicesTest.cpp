// The terminals' tab services against stand-ins that answer as GNOME
// Terminal's search provider and Konsole's sessions and windows do, on a
// private bus: the right tab is made current and its title told, and nothing
// is asked of a service whose owner is not the terminal process the shell
// runs under, nor for a tab the terminal does not have.
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/terminals/GnomeTerminalSearchProvider.h"
#include "platform/terminals/GnomeTerminalTabs.h"
#include "platform/terminals/IntrospectedNodes.h"
#include "platform/terminals/KonsoleTabs.h"
#include "tests/x11/TestServers.h"

namespace gp::terminals {
namespace {

using dbus::ExportedObject;
using dbus::Interface;
using dbus::MethodCall;
using dbus::Variant;

constexpr const char* kUuid = "6e0c2f1a-93b4-4c55-8d2e-0a1b2c3d4e5f";
constexpr const char* kScreen = "/org/gnome/Terminal/screen/6e0c2f1a_93b4_4c55_8d2e_0a1b2c3d4e5f";
constexpr pid_t kShell = 4242;

class TabServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    daemon = x11test::PrivateBus::start();
    if (!daemon) GTEST_SKIP() << "dbus-daemon is not installed";
    auto s = dbus::SessionBus::connect(loop, daemon->address);
    ASSERT_TRUE(s);
    server = std::move(*s);
    // The services' connection: the program's one, on the same loop as the
    // stand-ins' here, its calls made from a thread of their own.
    auto c = dbus::SessionBus::connect(loop, daemon->address);
    ASSERT_TRUE(c);
    bus = std::move(*c);
  }

  // The shell on pts3, with `env`, under the terminal process `terminal`.
  void shellWith(std::vector<std::string> env) {
    table.put(kShell, getpid(), {"/bin/bash"}, "/", "pts3");
    auto p = *table.get(kShell);
    p.info.session = kShell;
    p.environment = std::move(env);
    table.put(std::move(p));
  }

  // Asks for `name` and waits until the bus says we own it.
  void own(const std::string& name) {
    server->requestName(name);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool owned = false;
    while (!owned && std::chrono::steady_clock::now() < deadline) {
      loop.runFor(0.01);
      owned = server->nameHasOwner(name.c_str());
    }
    ASSERT_TRUE(owned) << name;
  }

  void add(const std::string& path, Interface interface) {
    auto object = ExportedObject::add(*server, path, std::move(interface));
    ASSERT_TRUE(object) << path;
    objects.push_back(std::move(*object));
  }

  // The service's pick on a thread of its own (it waits for replies the
  // stand-in gives on this thread's loop), for a terminal process `terminal`.
  Expected<TerminalTabPick> pick(TerminalTabService& service, pid_t terminal) {
    std::optional<Expected<TerminalTabPick>> result;
    std::thread worker([&] {
      TerminalTabRequest request{table, terminal, "", "/dev/pts/3", {kShell}};
      auto r = service.pick(request);
      loop.async([&result, r] { result = r; });
    });
    while (!result) loop.runFor(0.005);
    worker.join();
    return *result;
  }

  std::unique_ptr<x11test::PrivateBus> daemon;
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<dbus::SessionBus> server;
  std::vector<std::unique_ptr<ExportedObject>> objects;
  std::shared_ptr<dbus::SessionBus> bus;
  FakeProcessTable table;
};

// GNOME Terminal's search provider over `tabs` (screen id → title); each
// activation noted.
class GnomeTerminalTest : public TabServicesTest {
 protected:
  void serve(const std::string& name) {
    own(name);
    Interface provider(GnomeTerminalSearchProvider::kInterface);
    provider
        .method("GetResultMetas", "as", "aa{sv}",
                [this](MethodCall& call) {
                  std::vector<std::string> ids;
                  if (!call.read(ids)) return;
                  std::vector<std::map<std::string, Variant>> metas;
                  for (const std::string& id : ids)
                    if (auto tab = tabs.find(id); tab != tabs.end())
                      metas.push_back({{"id", Variant(id)}, {"name", Variant(tab->second)}});
                  call.reply(metas);
                })
        .method("ActivateResult", "sasu", "", [this](MethodCall& call) {
          std::string id;
          std::vector<std::string> terms;
          std::uint32_t timestamp = 0;
          if (call.read(id, terms, timestamp)) activated.push_back(id);
        });
    add(GnomeTerminalSearchProvider::kPath, std::move(provider));
  }
  std::map<std::string, std::string> tabs{{"0b5e0000-0000-4000-8000-000000000001", "~/alpha"}, {kUuid, "~/eps"}};
  std::vector<std::string> activated;
};

TEST_F(GnomeTerminalTest, TheShellsTabIsActivatedAndItsTitleTold) {
  shellWith({"GNOME_TERMINAL_SCREEN=" + std::string(kScreen), "GNOME_TERMINAL_SERVICE=:1.9"});
  serve(GnomeTerminalSearchProvider::kService);
  GnomeTerminalTabs service(bus);
  EXPECT_TRUE(service.handles("gnome-terminal-"));
  EXPECT_FALSE(service.handles("konsole"));

  auto picked = pick(service, getpid());
  ASSERT_TRUE(picked) << picked.error().message;
  EXPECT_EQ(picked->title, "~/eps");
  EXPECT_TRUE(picked->presented);
  EXPECT_EQ(activated, (std::vector<std::string>{kUuid}));
}

TEST_F(GnomeTerminalTest, NothingIsActivatedForAStrangerATabThatIsGoneOrAShellThatNamesNone) {
  serve(GnomeTerminalSearchProvider::kService);
  GnomeTerminalTabs service(bus);
  struct Case {
    const char* what;
    std::vector<std::string> env;
    pid_t terminal;
    int code;
  } cases[] = {
      // The name's owner is this process, not the terminal the shell runs under.
      {"owner is another process", {"GNOME_TERMINAL_SCREEN=" + std::string(kScreen)}, getpid() + 100000, EPERM},
      {"tab gone", {"GNOME_TERMINAL_SCREEN=/org/gnome/Terminal/screen/00000000_0000_4000_8000_000000000009"},
       getpid(), ESRCH},
      {"no variable", {}, getpid(), ENOENT},
      {"not a screen", {"GNOME_TERMINAL_SCREEN=/org/gnome/Terminal/window/1"}, getpid(), EINVAL},
  };
  for (const Case& c : cases) {
    shellWith(c.env);
    auto picked = pick(service, c.terminal);
    ASSERT_FALSE(picked) << c.what;
    EXPECT_EQ(picked.error().code, c.code) << c.what << ": " << picked.error().message;
  }
  EXPECT_TRUE(activated.empty());
}

TEST(GnomeTerminalScreens, TheTabIdIsTheScreensUuid) {
  EXPECT_EQ(gnomeTerminalScreenId(kScreen), std::optional<std::string>(kUuid));
  for (const char* bad : {"", "/org/gnome/Terminal/screen/", "/org/gnome/Terminal/screen/6e0c2f1a-93b4-4c55-8d2e-0a1b2c3d4e5f",
                          "/org/gnome/Terminal/screen/6e0c2f1a_93b4_4c55_8d2e_0a1b2c3d4e5", "/other/screen/x",
                          "/org/gnome/Terminal/screen/6e0c2f1a_93b4_4c55_8d2e_0a1b2c3d4e5g",
                          "/org/gnome/Terminal/screen/6e0c2f1a_93b4_4c55_8d2e_0a1b2c3d4e5f/x"})
    EXPECT_FALSE(gnomeTerminalScreenId(bad)) << bad;
}

// Konsole: sessions 1 and 2 (2 runs the shell) in windows 1 and 2.
class KonsoleTest : public TabServicesTest {
 protected:
  // Under the name a Konsole of process `konsolePid` of its own takes.
  void serve(pid_t konsolePid) { serveAs("org.kde.konsole-" + std::to_string(konsolePid)); }
  void serveAs(const std::string& name) {
    own(name);
    for (auto& [id, session] : sessions) {
      Interface s("org.kde.konsole.Session");
      s.method("processId", "", "i", [pid = session.pid](MethodCall& call) { call.reply(pid); })
          .method("title", "i", "s", [title = session.title](MethodCall& call) {
            std::int32_t role = 0;
            if (call.read(role)) call.reply(role == 1 ? title : std::string("%d : %n"));
          });
      add("/Sessions/" + std::to_string(id), std::move(s));
    }
    for (auto& [id, held] : windows) {
      Interface w("org.kde.konsole.Window");
      w.method("sessionList", "", "as", [held = held](MethodCall& call) { call.reply(held); })
          .method("setCurrentSession", "i", "", [this, id = id](MethodCall& call) {
            std::int32_t session = 0;
            if (call.read(session)) made.push_back({id, session});
          });
      add("/Windows/" + std::to_string(id), std::move(w));
    }
  }
  struct Session {
    std::int32_t pid;
    std::string title;
  };
  std::map<int, Session> sessions{{1, {777, "beta : bash"}}, {2, {kShell, "eps : claude"}}};
  std::map<int, std::vector<std::string>> windows{{1, {"1"}}, {2, {"2"}}};
  std::vector<std::pair<int, std::int32_t>> made;  // (window, session)
};

TEST_F(KonsoleTest, TheShellsSessionIsMadeCurrentInItsWindowWhateverItsVariableSays) {
  serve(getpid());
  KonsoleTabs service(bus);
  EXPECT_TRUE(service.handles("konsole"));
  for (const char* named : {"KONSOLE_DBUS_SESSION=/Sessions/2", "KONSOLE_DBUS_SESSION=/Sessions/1",
                            "KONSOLE_DBUS_SESSION=/Sessions/../x", "OTHER=1"}) {
    made.clear();
    shellWith({named});
    auto picked = pick(service, getpid());
    ASSERT_TRUE(picked) << named << ": " << picked.error().message;
    EXPECT_EQ(picked->title, "eps : claude") << named;
    EXPECT_FALSE(picked->presented);
    EXPECT_EQ(made, (std::vector<std::pair<int, std::int32_t>>{{2, 2}})) << named;
  }
}

TEST_F(KonsoleTest, AKonsoleRunningEveryWindowInOneProcessIsFoundByItsPlainName) {
  // "Run all Konsole windows in a single process": the name has no pid.
  serveAs("org.kde.konsole");
  KonsoleTabs service(bus);
  shellWith({"KONSOLE_DBUS_SESSION=/Sessions/2"});
  auto picked = pick(service, getpid());
  ASSERT_TRUE(picked) << picked.error().message;
  EXPECT_EQ(picked->title, "eps : claude");
  EXPECT_EQ(made, (std::vector<std::pair<int, std::int32_t>>{{2, 2}}));
  // The plain name is believed only from the terminal's own process.
  made.clear();
  auto stranger = pick(service, 1);
  ASSERT_FALSE(stranger);
  EXPECT_EQ(stranger.error().code, EPERM) << stranger.error().message;
  EXPECT_TRUE(made.empty());
}

TEST_F(KonsoleTest, NothingIsChangedForAStrangerOrAShellNoSessionRuns) {
  // A name that says Konsole 1 but is owned by this process.
  serve(1);
  KonsoleTabs service(bus);
  shellWith({"KONSOLE_DBUS_SESSION=/Sessions/2"});
  auto stranger = pick(service, 1);
  ASSERT_FALSE(stranger);
  EXPECT_EQ(stranger.error().code, EPERM) << stranger.error().message;
  // No Konsole of that process on the bus.
  auto missing = pick(service, getpid());
  ASSERT_FALSE(missing);
  EXPECT_TRUE(made.empty());
}

TEST_F(KonsoleTest, ASessionOfAnotherShellIsNeverPicked) {
  sessions[2].pid = 778;
  serve(getpid());
  KonsoleTabs service(bus);
  shellWith({"KONSOLE_DBUS_SESSION=/Sessions/2"});
  auto picked = pick(service, getpid());
  ASSERT_FALSE(picked);
  EXPECT_EQ(picked.error().code, ESRCH);
  EXPECT_TRUE(made.empty());
}

TEST(IntrospectedNodes, OnlyTheRootsPlainChildrenAreNamed) {
  const std::string xml =
      "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
      "<node>\n <interface name=\"org.freedesktop.DBus.Peer\"><method name=\"Ping\"/></interface>\n"
      " <node name=\"1\"/>\n <node name=\"12\"/>\n <node name=\"a/b\"/>\n <node name=\"\"/>\n"
      " <node name=\"x&quot;y\"/>\n <node/>\n</node>\n";
  EXPECT_EQ(childNodeNames(xml), (std::vector<std::string>{"1", "12"}));
  EXPECT_TRUE(childNodeNames("").empty());
  EXPECT_TRUE(childNodeNames("<node></node>").empty());
}

}  // namespace
}  // namespace gp::terminals
