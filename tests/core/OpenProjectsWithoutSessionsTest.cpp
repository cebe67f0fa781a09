/*
 * Checks which recent project folders are offered when an editor window shows them but no session
 * runs there. Parts of each window title are matched with the last folder name of the history's
 * paths, and a match that is active or hidden is dropped. A table gives the titles, history and
 * settings of each case, and a second test counts reads of the history.
 */
#include "app/core/desktop/OpenProjectsWithoutSessions.h"

#include <gtest/gtest.h>

#include "tests/core/CoreFakes.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

using test::FixedHistory;

using Titles = std::map<std::uint32_t, std::string>;
using Paths = std::vector<std::string>;

TEST(OpenProjectsWithoutSessions, OffersEditorProjectsThatHaveNoSession) {
  struct Case {
    const char* what;
    // The map yields windows by ascending id, so window 3 gives /p/web before window 9 gives
    // /p/tools.
    Titles titles;
    Paths history;
    // Applied after the history entry is chosen: with /a/myproj active, /b/myproj is not offered
    // in its place.
    std::set<std::string> active;
    Paths hidden;
    Paths expected;
  };
  const char* mainC = "main.c — myproj — Visual Studio Code";
  const std::vector<Case> cases = {
      {"a project open in an editor window", {{7, mainC}}, {"/Users/x/myproj"}, {}, {}, {"/Users/x/myproj"}},
      {"offered once however many windows show it",
       {{7, mainC}, {9, "notes.md — myproj — Visual Studio Code"}}, {"/Users/x/myproj"}, {}, {},
       {"/Users/x/myproj"}},
      {"a project with a live session", {{7, mainC}}, {"/Users/x/myproj"}, {"/Users/x/myproj"}, {}, {}},
      {"a hidden project", {{7, mainC}}, {"/Users/x/myproj"}, {}, {"/Users/x/myproj"}, {}},
      {"only the first history entry of that folder name is tried",
       {{7, mainC}}, {"/a/myproj", "/b/myproj"}, {"/a/myproj"}, {}, {}},
      {"the history's order picks between entries of one name",
       {{7, mainC}}, {"/b/myproj", "/a/myproj"}, {}, {}, {"/b/myproj"}},
      {"windows in ascending id, bars split titles too",
       {{9, "util.rs | tools | Cursor"}, {3, "a.py – web – Windsurf"}}, {"/p/tools", "/p/web"}, {}, {},
       {"/p/web", "/p/tools"}},
      {"a title naming no recent project", {{7, "Welcome — Visual Studio Code"}}, {"/Users/x/myproj"}, {}, {},
       {}},
      {"a window without a title", {{7, "  "}}, {"/Users/x/myproj"}, {}, {}, {}},
      {"an empty history", {{7, mainC}}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh settings per case, or a folder hidden in one would stay hidden in the next.
    test::SettingsHarness h;
    for (const auto& p : c.hidden) h.settings.hide(p);
    FixedHistory history(c.history);
    EXPECT_EQ(openProjectsWithoutSessions(c.titles, history, h.settings, c.active), c.expected);
  }
}

TEST(OpenProjectsWithoutSessions, NoEditorWindowsMeansNoWork) {
  test::SettingsHarness h;
  FixedHistory history({"/Users/x/myproj"});
  EXPECT_TRUE(openProjectsWithoutSessions({}, history, h.settings, {}).empty());
  // With no titles the function returns before it reads the history.
  EXPECT_EQ(history.reads, 0);
}

}  // namespace
}  // namespace gp
