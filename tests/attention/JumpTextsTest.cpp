// The pure parts of jumping: the terminal scripts, the folder names a
// project window is matched by, the match, and the pools.
#include <gtest/gtest.h>

#include "app/attention/EditorWindowMatch.h"
#include "app/attention/JumpPool.h"
#include "app/attention/TerminalJumpScript.h"

namespace gp::test {
namespace {

TEST(TerminalJumpScript, SelectsTheTabOrSessionOfTheDevice) {
  EXPECT_EQ(terminalJumpScript(TerminalApp::terminal, "/dev/ttys003"),
            "tell application \"Terminal\"\n"
            "    repeat with w in windows\n"
            "        repeat with t in tabs of w\n"
            "            if tty of t is \"/dev/ttys003\" then\n"
            "                set selected of t to true\n"
            "                set index of w to 1\n"
            "                activate\n"
            "                return\n"
            "            end if\n"
            "        end repeat\n"
            "    end repeat\n"
            "end tell");
  EXPECT_EQ(terminalJumpScript(TerminalApp::iterm, "/dev/ttys003"),
            "tell application \"iTerm\"\n"
            "    repeat with w in windows\n"
            "        repeat with t in tabs of w\n"
            "            repeat with s in sessions of t\n"
            "                if tty of s is \"/dev/ttys003\" then\n"
            "                    select w\n"
            "                    select t\n"
            "                    select s\n"
            "                    activate\n"
            "                    return\n"
            "                end if\n"
            "            end repeat\n"
            "        end repeat\n"
            "    end repeat\n"
            "end tell");
}

TEST(EditorWindowMatch, FolderNamesStopAtTheHomeFolder) {
  const struct {
    const char* cwd;
    std::vector<std::string> names;
  } cases[] = {
      {"/home/me/proj/src", {"src", "proj"}},
      {"/home/me/proj/", {"proj"}},
      {"/home/me", {}},
      {"/home/me/", {}},
      {"/", {}},
      {"", {}},
      // Outside the home folder: the names while the path is longer than it.
      {"/srv/data/x", {"x", "data"}},
      {"/opt/x", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(folderComponents(c.cwd, "/home/me"), c.names) << c.cwd;
}

TEST(EditorWindowMatch, AWholeTitlePartBeatsASubstringAndTheDeepestFolderComesFirst) {
  const std::vector<WindowTitle> windows = {
      {11, "util.c — src-utils — Visual Studio Code"},
      {12, "main.c — proj — Visual Studio Code"},
      {13, "x — proj-notes (Workspace) — Visual Studio Code"},
      {14, "README | proj | Cursor"},
  };
  const struct {
    std::vector<std::string> components;
    std::optional<std::uint32_t> wid;
  } cases[] = {
      {{"src", "proj"}, 12u},                // "src" is only a substring; "proj" is a whole part
      {{"proj-notes (Workspace)"}, 13u},      // a part with its suffix
      {{"proj-notes"}, 13u},                  // substring pass
      {{"utils"}, 11u},                       // substring pass, first window with it
      {{"Visual Studio Code"}, 11u},          // the first window in the given order wins
      {{"missing"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchProjectWindow(c.components, windows), c.wid) << ::testing::PrintToString(c.components);
  }
}

TEST(JumpPool, TheFirstStatusOfThePriorityThatSomeRowHas) {
  auto row = [](const char* id, SessionStatus s) {
    SessionRow r;
    r.tty = id;
    r.status = s;
    return r;
  };
  const std::vector<SessionRow> rows = {row("a", SessionStatus::done), row("b", SessionStatus::needs),
                                        row("c", SessionStatus::paused), row("d", SessionStatus::needs),
                                        row("e", SessionStatus::seen)};
  auto ttys = [](const std::vector<SessionRow>& pool) {
    std::string out;
    for (const SessionRow& r : pool) out += r.tty;
    return out;
  };
  using S = SessionStatus;
  EXPECT_EQ(ttys(firstPool(rows, {S::needs, S::paused, S::done})), "bd");
  EXPECT_EQ(ttys(firstPool(rows, {S::done, S::paused, S::needs})), "a");
  EXPECT_EQ(ttys(firstPool(rows, attentionOrder({S::done, S::paused, S::needs}))), "c");
  EXPECT_EQ(ttys(firstPool({rows[0], rows[4]}, attentionOrder({S::done, S::paused, S::needs}))), "");
  EXPECT_EQ(attentionOrder({S::done, S::needs, S::paused}), (std::vector<S>{S::needs, S::paused}));
}

}  // namespace
}  // namespace gp::test
