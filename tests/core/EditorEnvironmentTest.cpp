// Which editor a session's terminal belongs to, from the environment its
// process was started with (read as /proc shows it, from the environ files
// in tests/fixtures/core/environ/) and from code-server among its ancestors;
// and how that decides a session's host against the applications above it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/discovery/EditorEnvironment.h"
#include "app/core/discovery/HostAppResolver.h"
#include "platform/foundation/Files.h"
#include "platform/system/FakeProcessTable.h"
#include "platform/system/ProcTable.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

// The environment of a process whose /proc/<pid>/environ is the fixture.
std::vector<std::string> environOf(const std::string& fixture) {
  test::TempDir proc;
  const std::string source = std::string(GP_FIXTURES_DIR) + "/core/environ/" + fixture + ".environ";
  auto bytes = files::readFile(source, 1 << 20);
  EXPECT_TRUE(bytes.ok()) << source;
  EXPECT_TRUE(files::makeDirs(proc.file("4242")).ok());
  EXPECT_TRUE(files::writeAtomic(proc.file("4242/environ"), bytes.valueOr("")).ok());
  ProcTable::Options options;
  options.procRoot = proc.path();
  options.bootMoment = [] { return std::optional<double>(0); };
  auto env = ProcTable(options).environment(4242);
  EXPECT_TRUE(env.ok());
  return env.valueOr({});
}

TEST(EditorEnvironment, EachEditorIsKnownByWhatItsTerminalsCarry) {
  const struct {
    const char* fixture;
    std::optional<EditorHost> host;
  } cases[] = {
      {"vscode-deb", EditorHost{EditorApp::vscode, false}},
      {"vscode-flatpak", EditorHost{EditorApp::vscode, false}},
      {"vscode-snap", EditorHost{EditorApp::vscode, false}},
      {"vscodium", EditorHost{EditorApp::vscode, false}},
      {"vscode-term-program-lost", EditorHost{EditorApp::vscode, false}},
      {"cursor-appimage", EditorHost{EditorApp::cursor, false}},
      {"cursor-deb", EditorHost{EditorApp::cursor, false}},
      {"windsurf-deb", EditorHost{EditorApp::windsurf, false}},
      {"code-server-deb", EditorHost{EditorApp::vscode, true}},
      {"code-server-npm", EditorHost{EditorApp::vscode, true}},
      {"tmux-in-vscode", std::nullopt},
      {"gnome-terminal", std::nullopt},
      {"ssh", std::nullopt},
      // The first TERM_PROGRAM counts; values are only compared.
      {"odd", EditorHost{EditorApp::vscode, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::vector<std::string> env = environOf(c.fixture);
    ASSERT_FALSE(env.empty());
    EXPECT_EQ(editorFromEnvironment(env), c.host);
  }
  EXPECT_EQ(editorFromEnvironment({}), std::nullopt) << "another user's process: nothing read";
}

TEST(EditorEnvironment, CodeServerIsKnownByItsProgramOrScript) {
  const struct {
    std::vector<std::string> args;
    bool codeServer;
  } cases[] = {
      {{"/usr/lib/code-server/lib/node", "/usr/lib/code-server"}, true},
      {{"node", "/usr/local/lib/node_modules/code-server/out/node/entry.js"}, true},
      {{"/home/u/.local/lib/code-server-4.96.2/lib/node",
        "/home/u/.local/lib/code-server-4.96.2/lib/vscode/out/bootstrap-fork", "--type=ptyHost"},
       true},
      {{"/usr/bin/code-server", "--bind-addr", "127.0.0.1:8080"}, true},
      {{"node", "server.js"}, false},
      {{"vim", "/home/u/code-server/notes.md"}, false},
      {{"bash"}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "" : c.args.front());
    EXPECT_EQ(isCodeServerCommand(c.args), c.codeServer);
  }
}

// The session's own word against the applications above it.
TEST(EditorEnvironment, TheResolverHearsTheEnvironmentAndCodeServerAbove) {
  FakeProcessTable table;
  HostAppRegistry registry;
  registry.add("gnome-terminal-server", "terminal");
  registry.add("code", "code");
  // code-server started from a terminal: gnome-terminal-server → bash →
  // code-server → its pty host → bash → claude.
  table.put(2, 1, {"/usr/libexec/gnome-terminal-server"});
  table.put(10, 2, {"bash"});
  table.put(11, 10, {"/usr/lib/code-server/lib/node", "/usr/lib/code-server", "--auth", "none"});
  table.put(12, 11, {"/usr/lib/code-server/lib/node", "/usr/lib/code-server/lib/vscode/out/bootstrap-fork",
                     "--type=ptyHost"});
  table.put(13, 12, {"bash"});
  table.put(14, 13, {"claude"});
  // Cursor's terminal, its environment naming it.
  table.put(3, 1, {"/usr/share/code/code"});
  table.put(20, 3, {"bash"});
  FakeProcessTable::Process cursor;
  cursor.info.pid = 21;
  cursor.info.parentPid = 20;
  cursor.arguments = std::vector<std::string>{"claude"};
  cursor.environment = std::vector<std::string>{"TERM_PROGRAM=vscode", "CURSOR_TRACE_ID=ab12"};
  table.put(cursor);
  // Another user's session: its environment cannot be read.
  table.put(30, 2, {"bash"});
  FakeProcessTable::Process hidden;
  hidden.info.pid = 31;
  hidden.info.parentPid = 30;
  hidden.arguments = std::vector<std::string>{"claude"};
  hidden.environment = std::nullopt;
  table.put(hidden);

  HostAppResolver resolver(table, registry);
  EXPECT_EQ(resolver.hostAppDesktopId(14), "terminal") << "the highest known application alone misleads";
  EXPECT_EQ(resolver.editorHost(14), (EditorHost{EditorApp::vscode, true}));
  EXPECT_EQ(resolver.editorHost(21), (EditorHost{EditorApp::cursor, false}));
  EXPECT_EQ(resolver.editorHost(31), std::nullopt);
  EXPECT_EQ(resolver.hostAppDesktopId(31), "terminal");
}

}  // namespace
}  // namespace gp
