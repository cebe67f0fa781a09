// The pure parts of jumping: the terminal scripts, the folder names a
// project window is matched by, the match, and the pools.
#include <gtest/gtest.h>

#include "app/attention/EditorWindowMatch.h"
#include "app/attention/JumpPool.h"
#include "app/attention/TerminalJumpScript.h"

namespace gp::test {
namespace {

// Calls pure functions with literal inputs and compares whole results, so the tests share no state
// and need no order. Two of the functions form a chain: a session's working directory gives folder
// names, deepest first, and those names are looked up in window titles to give a window number or
// none. The others turn a terminal device into a script, and a status order into the group of rows
// a jump chooses from.
TEST(TerminalJumpScript, SelectsTheTabOfTheDevice) {
  EXPECT_EQ(terminalJumpScript("/dev/ttys003"),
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
}

// The home folder "/home/me" has 8 characters, and that length also bounds paths outside it.
// "/srv/data/x" (11) gives "x", "/srv/data" (9) gives "data", and "/srv" (4) ends the walk.
// "/opt/x" (6) is too short from the start and gives nothing. A trailing slash adds no empty name.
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

// Every folder name is tried as a whole title part before any is tried as a substring. For {"src",
// "proj"} the whole-part pass finds no "src" but finds "proj" in window 12, and window 14, which
// also has that part, loses because it comes later.
TEST(EditorWindowMatch, AWholeTitlePartBeatsASubstringAndTheDeepestFolderComesFirst) {
  const std::vector<WindowTitle> windows = {
      {11, "util.c — src-utils — Visual Studio Code"},
      {12, "main.c — proj — Visual Studio Code"},
      {13, "x — proj-notes (Workspace) — Visual Studio Code"},
      {14, "README | proj | Cursor"},
  };
  const struct {
    std::vector<std::string> components;
    // No value means that no window may be raised, which is also the answer for an empty list of
    // names.
    std::optional<std::uint32_t> wid;
  } cases[] = {
      {{"src", "proj"}, 12u},                // "src" is only a substring; "proj" is a whole part
      {{"proj-notes (Workspace)"}, 13u},      // a part with its suffix
      {{"proj-notes"}, 13u},                  // substring pass
      {{"utils"}, std::nullopt},              // the end of a longer name ("src-utils") is no match
      {{"Visual Studio Code"}, 11u},          // the first window in the given order wins
      {{"missing"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchProjectWindow(c.components, windows), c.wid) << ::testing::PrintToString(c.components);
  }
}

// A hyphen separates title parts only with spaces around it, so "api-gateway" stays one name. In
// the substring pass a neighbouring "-", "_" or "." makes the match part of a longer name, which
// rules out "my_api" and "api.v2", while the space in "api (Workspace)" ends the word and lets it
// match.
TEST(EditorWindowMatch, LinuxHyphenTitlesSplitAndLookAlikeFoldersNeverMatch) {
  // The same two projects under both separators: a session in ~/api must
  // never raise api-gateway's window, whichever window comes first.
  const struct {
    const char* what;
    std::vector<WindowTitle> windows;
    // Deepest folder first: with {"src", "api"} no title holds "src", so "api" picks window 2.
    std::vector<std::string> components;
    std::optional<std::uint32_t> wid;
  } cases[] = {
      {"hyphens, look-alike first",
       {{1, "routes.ts - api-gateway - Visual Studio Code"}, {2, "main.go - api - Visual Studio Code"}}, {"api"}, 2u},
      {"em dashes, look-alike first",
       {{1, "routes.ts \u2014 api-gateway \u2014 Visual Studio Code"}, {2, "main.go \u2014 api \u2014 Visual Studio Code"}},
       {"api"},
       2u},
      {"hyphens, only the look-alike open",
       {{1, "routes.ts - api-gateway - Visual Studio Code"}}, {"api"}, std::nullopt},
      {"em dashes, only the look-alike open",
       {{1, "routes.ts \u2014 api-gateway \u2014 Cursor"}}, {"api"}, std::nullopt},
      {"a longer name on either side", {{1, "my_api - Cursor"}, {2, "api.v2 - VSCodium"}}, {"api"}, std::nullopt},
      {"the look-alike's own session", {{2, "main.go - api - Cursor"}, {1, "x - api-gateway - Cursor"}},
       {"api-gateway"}, 1u},
      {"dirty marker and a folder-only title", {{1, "\u25cf notes.md - api-gateway - Windsurf"}, {2, "api - Windsurf"}},
       {"api"}, 2u},
      {"editor names that hold a hyphen", {{1, "a.c - api-gateway - Code - OSS"}, {2, "b.c - api - Code - OSS"}},
       {"api"}, 2u},
      {"the parent folder when the deeper one has no window",
       {{1, "x - api-gateway - VSCodium"}, {2, "README.md - api - VSCodium"}}, {"src", "api"}, 2u},
      {"a word of its own in the substring pass", {{1, "api (Workspace) - Visual Studio Code"}}, {"api"}, 1u},
      {"an unknown program's hyphens do not split, the word still matches", {{1, "notes - api - Gedit"}}, {"api"}, 1u},
  };
  for (const auto& c : cases) EXPECT_EQ(matchProjectWindow(c.components, c.windows), c.wid) << c.what;
}

TEST(JumpPool, TheFirstStatusOfThePriorityThatSomeRowHas) {
  // Sets just the status that firstPool selects by and a tty to recognise the row by.
  auto row = [](const char* id, SessionStatus s) {
    SessionRow r;
    r.tty = id;
    r.status = s;
    return r;
  };
  const std::vector<SessionRow> rows = {row("a", SessionStatus::done), row("b", SessionStatus::needs),
                                        row("c", SessionStatus::paused), row("d", SessionStatus::needs),
                                        row("e", SessionStatus::seen)};
  // Joins the ttys into one string, so that a single comparison checks both which rows were picked
  // and their order.
  auto ttys = [](const std::vector<SessionRow>& pool) {
    std::string out;
    for (const SessionRow& r : pool) out += r.tty;
    return out;
  };
  using S = SessionStatus;
  // Both waiting rows come back, in row order; the paused and done rows stay out although their
  // statuses are listed too.
  EXPECT_EQ(ttys(firstPool(rows, {S::needs, S::paused, S::done})), "bd");
  EXPECT_EQ(ttys(firstPool(rows, {S::done, S::paused, S::needs})), "a");
  // attentionOrder drops done and leaves paused, then needs, so row c wins where the raw order
  // above gave row a.
  EXPECT_EQ(ttys(firstPool(rows, attentionOrder({S::done, S::paused, S::needs}))), "c");
  // Only a done and a seen row are offered and neither status is left in the order, so the pool is
  // empty.
  EXPECT_EQ(ttys(firstPool({rows[0], rows[4]}, attentionOrder({S::done, S::paused, S::needs}))), "");
  EXPECT_EQ(attentionOrder({S::done, S::needs, S::paused}), (std::vector<S>{S::needs, S::paused}));
}

}  // namespace
}  // namespace gp::test
