// The Recent tab: its rows in the history's order with their times and open
// badges, the empty state, the hover buttons, opening, pinning, removing and
// adding folders through a scripted user, and the relative times.
#include "app/shell/RecentProjectsPane.h"

#include <gtest/gtest.h>

#include "app/shell/FolderIcon.h"
#include "app/shell/RelativeTime.h"
#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/IconTheme.h"
#include "platform/foundation/Files.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/widgets/WidgetFixture.h"

namespace gp::shelltest {
namespace {

using test::viewNamed;

// Fixed, so each age in the history texts can be worked out by hand: a lastSeen of 1799996400 is
// 3,600 s before it and reads "1h ago".
constexpr double kNow = 1'800'000'000;  // the fixture's wall time

// Each unit is tested on both sides of its limit: 60 s, 3,600 s, 86,400 s and 2,592,000 s (30
// days), and the count rounds down, so 3,599 s is 59 minutes. Zero and negative times mean "not
// seen" and give no text, while a time 300 s in the future counts as now. From 30 days on, both
// languages show the same date.
TEST(RelativeTimeTest, AgesBecomeWordsAndOldOnesDates) {
  // A date depends on the time zone, so the calendar is pinned to UTC. 1,700,000,000 is 22:13 on
  // 14 November there, but already the 15th two hours further east.
  const Calendar utc("UTC0");
  struct Case {
    double lastSeen;
    const char* en;
    const char* zh;
  } cases[] = {
      {0, "", ""},
      {-5, "", ""},
      {kNow - 59, "just now", "刚刚"},
      {kNow + 300, "just now", "刚刚"},
      {kNow - 60, "1m ago", "1 分钟前"},
      {kNow - 3'599, "59m ago", "59 分钟前"},
      {kNow - 3'600, "1h ago", "1 小时前"},
      {kNow - 86'399, "23h ago", "23 小时前"},
      {kNow - 86'400, "1d ago", "1 天前"},
      {kNow - 2'591'999, "29d ago", "29 天前"},
      {kNow - 2'592'000, "2026/12/16", "2026/12/16"},
      {1'700'000'000, "2023/11/14", "2023/11/14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastSeen);
    EXPECT_EQ(relativeTime(c.lastSeen, kNow, Lang::en, utc), c.en);
    EXPECT_EQ(relativeTime(c.lastSeen, kNow, Lang::zh, utc), c.zh);
  }
}

// Tests here write projects.json first, then call openRecent, and after that read the pane through
// paths, rowOf and trailing or drive it with hover and press. The helpers that read rows go
// through main, so they need openRecent to have run.
class RecentProjectsTest : public MainWindowFixture {
 protected:
  // These are real directories, for the tests that offer a folder to the panel or name one in the
  // history. The checks are EXPECT because a fatal ASSERT cannot be used in a constructor.
  RecentProjectsTest() {
    EXPECT_TRUE(files::makeDirs(data.file("folders/one")).ok());
    EXPECT_TRUE(files::makeDirs(data.file("folders/two")).ok());
  }
  // A failed ASSERT leaves just this helper, not the test that called it; the test then runs on
  // and is still reported as failed.
  void writeHistory(const std::string& text) {
    ASSERT_TRUE(files::makeDirs(dataDir()).ok());
    ASSERT_TRUE(files::writeAtomic(dataDir() + "/projects.json", text).ok());
  }
  // The window is built on the first call and kept after that. The live sessions go in before the
  // tab is shown, and a row whose path equals a session's cwd gets the "Open" badge. settle()
  // comes last so that callers read the finished rows.
  RecentProjectsPane& openRecent(const std::vector<SessionRow>& live = {}) {
    if (!main) makeMain();
    main->reload(live, std::nullopt);
    main->showTab(MainTab::recent);
    settle();
    return main->recentPane();
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& r : main->recentPane().rows()) out.push_back(r->path());
    return out;
  }
  // What a row shows on its right: the time text, "Open", or nothing.
  static std::string trailing(ProjectRowView& r) {
    // The badge is asked first and wins: for an open row the state of the time label is not looked
    // at. An empty result means that neither is shown, or that the time has no text.
    auto* time = dynamic_cast<Label*>(viewNamed(r, "time"));
    if (!viewNamed(r, "openBadge")->isHidden()) return "Open";
    return time->isHidden() ? "" : time->text();
  }
  // A path that is not listed fails the test but still has to yield a reference, so the first row
  // stands in for it. The list must therefore hold at least one row.
  ProjectRowView& rowOf(const std::string& path) const {
    for (const auto& r : main->recentPane().rows())
      if (r->path() == path) return *r;
    ADD_FAILURE() << path;
    return *main->recentPane().rows().front();
  }
  void hover(ProjectRowView& r) {
    presenter.moveMouse(centreOf(*viewNamed(r, "path")));
    settle();
  }
  // The pointer goes over the row first because the pin and delete buttons are hidden until the
  // row is hovered. A press may reorder or remove rows, so look the row up again with rowOf
  // afterwards.
  void press(ProjectRowView& r, std::string_view part) {
    hover(r);
    presenter.click(centreOf(*viewNamed(r, part)));
    settle();
  }
};

TEST_F(RecentProjectsTest, RowsComePinnedFirstThenNewestWithTheirTimesAndBadges) {
  // The file order is mixed on purpose. "pinned" was seen at 1799990000, before "api" at
  // 1799996400, yet must come first; the two folders with time 0 come last, and as their times are
  // equal they are ordered by path.
  writeHistory(R"([
    {"path": "/home/ada/code/old", "lastSeen": 1700000000},
    {"path": "/home/ada/code/web", "lastSeen": 1799999990},
    {"path": "/home/ada/code/pinned", "lastSeen": 1799990000, "pinned": true},
    {"path": "/srv/seeded", "lastSeen": 0},
    {"path": "/srv/seeded-open", "lastSeen": 0},
    {"path": "/home/ada/code/api", "lastSeen": 1799996400}
  ])");
  // The session runs in a folder with no last-seen time, which shows that the badge does not
  // depend on there being a time to replace.
  SessionRow live = row("x", "working");
  live.cwd = "/srv/seeded-open";
  RecentProjectsPane& pane = openRecent({live});
  EXPECT_EQ(paths(), (std::vector<std::string>{"/home/ada/code/pinned", "/home/ada/code/web", "/home/ada/code/api",
                                               "/home/ada/code/old", "/srv/seeded", "/srv/seeded-open"}));
  EXPECT_EQ(pane.countLabel().text(), "6 projects");
  EXPECT_TRUE(pane.emptyLabel().isHidden());
  struct Expect {
    const char* path;
    const char* name;
    const char* shownPath;
    std::string trailing;
    bool pin;
  } expected[] = {
      {"/home/ada/code/pinned", "pinned", "~/code/pinned", "2h ago", true},
      {"/home/ada/code/web", "web", "~/code/web", "just now", false},
      {"/home/ada/code/api", "api", "~/code/api", "1h ago", false},
      {"/home/ada/code/old", "old", "~/code/old", "2023/11/14", false},
      {"/srv/seeded", "seeded", "/srv/seeded", "", false},
      {"/srv/seeded-open", "seeded-open", "/srv/seeded-open", "Open", false},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.path);
    ProjectRowView& r = rowOf(e.path);
    EXPECT_EQ(dynamic_cast<Label*>(viewNamed(r, "name"))->text(), e.name);
    EXPECT_EQ(dynamic_cast<Label*>(viewNamed(r, "path"))->text(), e.shownPath);
    EXPECT_EQ(trailing(r), e.trailing);
    EXPECT_EQ(!viewNamed(r, "pinIndicator")->isHidden(), e.pin);
    EXPECT_EQ(r.frame().size.height, 52);
  }

  // The sessions of "web" start and those of the seeded folder stop: the
  // badges move at the next reload, the rows stay as they were.
  ProjectRowView* first = pane.rows().front().get();
  SessionRow web = row("y", "working");
  web.cwd = "/home/ada/code/web";
  // A reload replaces the whole set of live sessions. Leaving out the first session is what takes
  // the badge off its folder, which then shows nothing because its time is 0.
  main->reload({web}, std::nullopt);
  EXPECT_EQ(trailing(rowOf("/home/ada/code/web")), "Open");
  EXPECT_EQ(trailing(rowOf("/srv/seeded-open")), "");
  // Comparing addresses shows that the same view object survived the reload, which equal texts
  // alone would not prove.
  EXPECT_EQ(pane.rows().front().get(), first) << "not rebuilt";
}

// A name or path in Chinese is drawn in a fallback font with a taller line:
// every row's name and path still stand on the same baselines, the time and
// the "Open" words on the path's, and the badge's dot on the middle of their
// small letters.
TEST_F(RecentProjectsTest, RowsLineUpWhateverTheScriptOfTheirNames) {
  writeHistory(R"([
    {"path": "/home/ada/code/web", "lastSeen": 1799999990},
    {"path": "/home/ada/代码/前端项目", "lastSeen": 1799999980},
    {"path": "/srv/数据", "lastSeen": 1799999970},
    {"path": "/srv/plain", "lastSeen": 1799999960}
  ])");
  // Two of the four rows get a session, one Latin and one Chinese, so that the badge is checked in
  // both scripts while the other two keep their times.
  std::vector<SessionRow> live;
  for (const char* cwd : {"/home/ada/code/web", "/home/ada/代码/前端项目"}) {
    live.push_back(row(cwd, "working"));
    live.back().cwd = cwd;
  }
  openRecent(live);
  // A label's baseline in its row's coordinates (the row is flipped).
  auto top = [](ProjectRowView& r, View& v) { return r.convertRectFrom(v.bounds(), &v).minY(); };
  // Frames cannot be compared directly, as a label in a fallback font may be taller. The label's
  // top in the row plus its offset to the first baseline gives a value that can be compared
  // between rows.
  auto baseline = [&](ProjectRowView& r, const char* part) {
    View* v = viewNamed(r, part);
    return top(r, *v) + v->firstBaselineOffsetFromTop();
  };
  ProjectRowView& latin = rowOf("/home/ada/code/web");
  // The all-Latin row sets the reference lines that the other rows are measured against.
  const double nameLine = baseline(latin, "name"), pathLine = baseline(latin, "path");
  for (const char* path : {"/home/ada/代码/前端项目", "/srv/数据", "/srv/plain"}) {
    SCOPED_TRACE(path);
    ProjectRowView& r = rowOf(path);
    EXPECT_NEAR(baseline(r, "name"), nameLine, 0.01);
    EXPECT_NEAR(baseline(r, "path"), pathLine, 0.01);
  }
  // This row has no session, so its time is on show; the open rows have the badge in that place.
  EXPECT_NEAR(baseline(rowOf("/srv/数据"), "time"), pathLine, 0.01);
  for (ProjectRowView* r : {&latin, &rowOf("/home/ada/代码/前端项目")}) {
    ASSERT_EQ(trailing(*r), "Open");
    Label& open = *dynamic_cast<Label*>(viewNamed(*r, "openText"));
    EXPECT_NEAR(baseline(*r, "openText"), pathLine, 0.01);
    const double xHeight = FontCatalog::installed().metrics(open.font()).xHeight;
    View* dot = viewNamed(*r, "openDot");
    const double dotMid = r->convertRectFrom(dot->bounds(), dot).midY();
    // In flipped coordinates y grows downwards, so the middle of the small letters lies half an
    // x-height less than the baseline: with a baseline at 40 and an x-height of 6 it would be at
    // 37.
    EXPECT_NEAR(dotMid, pathLine - xHeight / 2, 0.01);
  }
}

TEST_F(RecentProjectsTest, AnEmptyHistoryShowsTheHintAndNoCount) {
  writeHistory("[]");
  RecentProjectsPane& pane = openRecent();
  EXPECT_TRUE(pane.rows().empty());
  EXPECT_FALSE(pane.emptyLabel().isHidden());
  // With no rows the count is left blank and does not read "0 projects".
  EXPECT_EQ(pane.countLabel().text(), "");
  EXPECT_FALSE(pane.addButton().isHidden());
  const Rect e = pane.emptyLabel().frame();
  // One unit of slack leaves room for the label's position being rounded.
  EXPECT_NEAR(e.midX(), pane.bounds().midX(), 1);
  EXPECT_NEAR(e.midY(), pane.bounds().midY(), 1);
  EXPECT_LE(e.size.width, pane.bounds().size.width) << "the hint fits the tab";
}

TEST_F(RecentProjectsTest, TheScriptedUserHoversOpensPinsAndRemoves) {
  writeHistory(R"([
    {"path": "/p/a", "lastSeen": 1799999000},
    {"path": "/p/b", "lastSeen": 1799998000, "pinned": true},
    {"path": "/p/c", "lastSeen": 1799997000}
  ])");
  SessionRow live = row("x", "working");
  live.cwd = "/p/b";
  openRecent({live});
  EXPECT_EQ(paths(), (std::vector<std::string>{"/p/b", "/p/a", "/p/c"}));

  // Hovering a pinned, open row trades its pin and badge for the buttons.
  ProjectRowView& b = rowOf("/p/b");
  hover(b);
  EXPECT_TRUE(b.isHovering());
  EXPECT_FALSE(viewNamed(b, "pinButton")->isHidden());
  EXPECT_FALSE(viewNamed(b, "deleteButton")->isHidden());
  EXPECT_TRUE(viewNamed(b, "pinIndicator")->isHidden());
  EXPECT_TRUE(viewNamed(b, "openBadge")->isHidden());
  EXPECT_EQ(viewNamed(b, "pinButton")->toolTip(), "Unpin");
  // This point lies outside the rows, so the hover ends and the row must bring back its pin and
  // badge.
  presenter.moveMouse({5, 5});
  settle();
  EXPECT_FALSE(viewNamed(b, "pinIndicator")->isHidden());
  EXPECT_FALSE(viewNamed(b, "openBadge")->isHidden());

  press(rowOf("/p/c"), "name");
  EXPECT_EQ(actions.opened, std::vector<std::string>{"/p/c"}) << "a click on the row opens it";

  // Two rows are now pinned, and among them the newer goes first: /p/b (1799998000) stays ahead of
  // /p/c (1799997000), and both stand above the newer but unpinned /p/a.
  press(rowOf("/p/c"), "pinButton");
  EXPECT_EQ(paths(), (std::vector<std::string>{"/p/b", "/p/c", "/p/a"})) << "pinned, it moves up at once";
  press(rowOf("/p/b"), "pinButton");
  EXPECT_EQ(paths(), (std::vector<std::string>{"/p/c", "/p/a", "/p/b"})) << "unpinned, back by last seen";
  EXPECT_EQ(actions.opened.size(), 1u) << "the buttons do not open the row";

  // Each path is looked up anew, as the rows move up when one goes. /p/b can be removed although a
  // session is running in it.
  for (const char* p : {"/p/a", "/p/b", "/p/c"}) press(rowOf(p), "deleteButton");
  EXPECT_TRUE(paths().empty());
  EXPECT_FALSE(main->recentPane().emptyLabel().isHidden());
  // The entries must be gone from the stored history as well, not just from the view.
  EXPECT_TRUE(history.all().empty());
}

TEST_F(RecentProjectsTest, AFolderThatCannotOpenSaysSoOnItsRowForAWhile) {
  writeHistory(R"([
    {"path": "/p/a", "lastSeen": 1799999000},
    {"path": "/p/b", "lastSeen": 1799998000}
  ])");
  openRecent();
  ProjectRowView& a = rowOf("/p/a");
  // Kept for comparison at the end, when the row must show the same text again. It is 1,000 s old,
  // so it reads in minutes.
  const std::string time = trailing(a);
  ASSERT_FALSE(time.empty());
  // The scripted opening reports this text as its failure, so it has to be set before the press.
  // The attempt is still recorded in actions.opened.
  actions.openProblem = "Can't open: VS Code is not installed (no \"code\" command)";
  press(a, "name");
  EXPECT_EQ(actions.opened, std::vector<std::string>{"/p/a"});
  // Where the user clicked: in place of the path and the time, whole in the tool tip.
  EXPECT_TRUE(a.showsProblem());
  EXPECT_EQ(a.problemLabel().text(), *actions.openProblem);
  EXPECT_FALSE(a.problemLabel().isHidden());
  EXPECT_TRUE(viewNamed(a, "path")->isHidden());
  EXPECT_EQ(trailing(a), "");
  EXPECT_EQ(a.toolTip(), actions.openProblem);
  EXPECT_GT(a.problemLabel().frame().size.width, 0);
  EXPECT_FALSE(rowOf("/p/b").showsProblem()) << "only the row clicked says it";
  // It goes after its time; the row is as before.
  presenter.moveMouse({5, 5});
  // The test moves the loop's clock itself. One second before the limit the text must still be
  // there; another 1.5 s ends half a second past the limit.
  loop.advance(ProjectRowView::kProblemSeconds - 1);
  settle();
  EXPECT_TRUE(a.showsProblem());
  loop.advance(1.5);
  settle();
  EXPECT_FALSE(a.showsProblem());
  EXPECT_FALSE(viewNamed(a, "path")->isHidden());
  EXPECT_EQ(trailing(a), time);
  EXPECT_FALSE(a.toolTip());
  // An opening that goes says nothing.
  actions.openProblem.reset();
  press(rowOf("/p/b"), "name");
  EXPECT_FALSE(rowOf("/p/b").showsProblem());
}

TEST_F(RecentProjectsTest, FoldersAreAddedThroughTheOpenPanel) {
  writeHistory("[]");
  RecentProjectsPane& pane = openRecent();
  const std::string one = data.file("folders/one"), two = data.file("folders/two");
  // The answer is queued before the click, because the click is what brings up the panel that
  // takes it.
  user.willChooseFiles({one, two});
  presenter.click(centreOf(pane.addButton()));
  settle();
  ASSERT_EQ(user.openPanels.size(), 1u);
  const auto& shown = user.openPanels.back();
  EXPECT_EQ(shown.prompt, "Add");
  EXPECT_EQ(shown.message, "Choose a folder to add to Recent");
  EXPECT_TRUE(shown.folders);
  EXPECT_FALSE(shown.files);
  EXPECT_TRUE(shown.multiple);
  EXPECT_EQ(paths(), (std::vector<std::string>{one, two})) << "each as it is added; equal times sort by path";
  EXPECT_EQ(pane.countLabel().text(), "2 projects");

  // Cancelled, or offered what a folder panel refuses: nothing changes.
  user.willCancelOpenPanel();
  pane.addClicked();
  user.willChooseFiles({"relative/folder", data.file("claude.json")});
  pane.addClicked();
  settle();
  // The two folders added before are still the whole history: neither the cancelled panel nor the
  // relative path and the file added an entry.
  EXPECT_EQ(history.all().size(), 2u);
}

// The folder icon views of the rows, found as a person sees them: in the rows.
std::vector<FolderIcon*> folderIcons(View& v) {
  // The walk is depth first and adds a view before its children, so icons come out in the order of
  // the view tree.
  std::vector<FolderIcon*> out;
  if (auto* icon = dynamic_cast<FolderIcon*>(&v)) out.push_back(icon);
  for (const auto& child : v.subviews())
    for (FolderIcon* icon : folderIcons(*child)) out.push_back(icon);
  return out;
}

// Looks at direct sublayers only and gives null when none has the name.
const Layer* sublayerNamed(const FolderIcon& icon, const std::string& name) {
  for (const auto& l : icon.layer()->sublayers())
    if (l->name == name) return l.get();
  return nullptr;
}

TEST_F(RecentProjectsTest, RowsShowTheIconThemesFolderAtTheirSizeAndScaleElseTheirOwn) {
  writeHistory(R"([{"path": ")" + data.file("folders/one") + R"(", "lastSeen": 1799999000}])");
  // A desktop theme of one scalable folder, in a pure colour to look for.
  const std::string theme = data.file("icons/Plain");
  ASSERT_TRUE(files::makeDirs(theme + "/places").ok());
  // The one folder is declared scalable from 8 to 256, so the same picture can serve the row's
  // size at any scale that stays in that range.
  ASSERT_TRUE(files::writeAtomic(theme + "/index.theme",
                                 "[Icon Theme]\nDirectories=places\n[places]\nSize=32\nType=Scalable\n"
                                 "MinSize=8\nMaxSize=256\n")
                  .ok());
  // A single flat colour stays the same when the picture is resized, so the test can later compare
  // one pixel exactly.
  Image picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) picture.setPixel(x, y, Rgba8{200, 120, 0, 255});
  ASSERT_TRUE(picture.writePng(theme + "/places/folder.png").ok());
  app.setIconTheme(std::make_shared<IconTheme>(IconThemeOptions{{data.file("icons")}, {}, {}}));
  app.setIconThemeName("Plain");

  RecentProjectsPane& pane = openRecent();
  std::vector<FolderIcon*> icons = folderIcons(pane);
  ASSERT_EQ(icons.size(), 1u);
  const FolderIcon& icon = *icons.front();
  const Layer* shown = sublayerNamed(icon, "folderPicture");
  ASSERT_TRUE(shown && shown->contents);
  EXPECT_FALSE(shown->hidden);
  const double scale = icon.backingScale();
  // The picture is made in device pixels, not points: an icon of 20 points at a scale of 2 would
  // need 40 pixels.
  EXPECT_EQ(shown->contents->width(), static_cast<int>(FolderIcon::kSize * scale)) << "drawn for the row's size";
  EXPECT_EQ(shown->contents->pixel(10, 10), (Rgba8{200, 120, 0, 255}));
  EXPECT_TRUE(sublayerNamed(icon, "folderBack")->hidden);

  // A theme without a folder: the row draws its own again.
  app.setIconThemeName("NoSuchTheme");
  // The name changes while the pane is open, and the checks below use the same icon view as
  // before: it has to switch back to its own drawing in place.
  settle();
  EXPECT_TRUE(sublayerNamed(icon, "folderPicture")->hidden);
  EXPECT_FALSE(sublayerNamed(icon, "folderBack")->hidden);
}

}  // namespace
}  // namespace gp::shelltest
