/*
 * Checks how a ListModel turns session rows into headers, child rows and agent lines, and how it
 * folds, orders and saves them. The fixture supplies the settings and a clock moved by hand, and
 * the model is built from both. Tests feed rows through update, change folds, pins or settings,
 * then compare the rendered items or the folder order. An update replaces the whole row list, so a
 * project missing from a call has left the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/core/model/ListModel.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/StatusWords.h"

namespace gp {
namespace {

// With no shell pid given the row gets seq * 10, so seq 2 becomes pid 20. Tests that look rows up
// by pid pass their own.
SessionRow row(const std::string& cwd, const std::string& tty, std::int64_t seq, std::string_view status,
               std::int32_t shellPid = 0) {
  SessionRow r;
  r.cwd = cwd;
  r.folder = lastPathComponent(cwd);
  r.title = r.folder;
  r.tty = tty;
  r.seq = seq;
  r.status = test::status(status);
  r.shellPid = shellPid ? shellPid : static_cast<std::int32_t>(seq * 10);
  return r;
}

// Headers as "title[counts]" (with "+" when folded), rows as their tty, agents as "agent:<id>".
std::vector<std::string> render(const std::vector<DisplayItem>& items) {
  std::vector<std::string> out;
  for (const DisplayItem& item : items) {
    if (auto* h = item.header()) {
      std::string s = h->folder + "[";
      for (const auto& [status, n] : h->counts) {
        s += std::string(statusWord(status)) + "=" + std::to_string(n) + ",";
      }
      out.push_back(s + "]" + (h->collapsed ? "+" : ""));
    } else if (auto* c = item.child()) {
      out.push_back(c->row.tty);
    } else if (auto* a = item.agent()) {
      out.push_back("agent:" + a->agent.id + "@" + a->parent.tty);
    }
  }
  return out;
}

using Lines = std::vector<std::string>;

class ListModelTest : public ::testing::Test {
 protected:
  // Built on first use, so a test can put saved lists into the defaults before the model exists.
  ListModel& model() {
    if (!model_) model_.emplace(h.settings, clock);
    return *model_;
  }
  test::SettingsHarness h;
  test::TestClock clock;
  std::optional<ListModel> model_;
};

TEST_F(ListModelTest, IdleProjectsFold) {
  model().update({row("/w/idle", "a", 1, "idle"), row("/w/busy", "b", 2, "working")});
  EXPECT_EQ(render(model().items()),
            (Lines{"busy[working=1,]", "b", "idle[idle=1,]+"}));  // idle from the start: folded at once
  // The busy project goes idle: it folds a minute later, not before.
  model().update({row("/w/idle", "a", 1, "idle"), row("/w/busy", "b", 2, "seen")});
  // A seen row counts as idle, and the minute runs from the update that made the project idle.
  // 59.9 seconds leave it open, and the next 0.1 reach the limit, which is inclusive.
  clock.advance(59.9);
  EXPECT_FALSE(model().isCollapsed("/w/busy"));
  clock.advance(0.1);
  EXPECT_TRUE(model().isCollapsed("/w/busy"));
  // Unfolded by hand it stays open until a row is active again.
  model().toggleCollapse("/w/busy");
  clock.advance(600);
  EXPECT_FALSE(model().isCollapsed("/w/busy"));
  // An active row ends the effect of unfolding by hand. The next idle update then starts a new
  // minute instead of folding at once.
  model().update({row("/w/idle", "a", 1, "idle"), row("/w/busy", "b", 2, "checking")});  // not idle
  EXPECT_FALSE(model().isCollapsed("/w/busy"));
  model().update({row("/w/idle", "a", 1, "idle"), row("/w/busy", "b", 2, "idle")});
  EXPECT_FALSE(model().isCollapsed("/w/busy"));
  clock.advance(60);
  EXPECT_TRUE(model().isCollapsed("/w/busy"));  // the one-minute rule again
  // Folding an open all-idle project by hand folds it at once.
  model().toggleCollapse("/w/busy");
  // The toggle before this one opened the project the timer had folded, so this is the fold being
  // tested, with no wait.
  model().toggleCollapse("/w/busy");
  EXPECT_TRUE(model().isCollapsed("/w/busy"));
  // A project that leaves the list and comes back idle starts afresh: folded at once.
  model().update({row("/w/idle", "a", 1, "idle")});
  model().update({row("/w/idle", "a", 1, "idle"), row("/w/busy", "b", 2, "idle")});
  EXPECT_TRUE(model().isCollapsed("/w/busy"));
}

TEST_F(ListModelTest, HandFoldsAndDrag) {
  model().update({row("/w/a", "a", 1, "working"), row("/w/b", "b", 2, "needs")});
  model().toggleCollapse("/w/a");
  EXPECT_EQ(render(model().items()), (Lines{"a[working=1,]+", "b[needs=1,]", "b"}));
  model().beginDragCollapseAll();
  model().toggleCollapse("/w/a");  // changes made during the drag are dropped with it
  // The first begin remembered /w/a folded and /w/b open. A second begin must not save the state
  // again: /w/b is folded by the drag now and would stay folded after the end.
  model().beginDragCollapseAll();
  EXPECT_TRUE(model().isCollapsed("/w/b"));
  model().endDragCollapse();
  EXPECT_TRUE(model().isCollapsed("/w/a"));
  EXPECT_FALSE(model().isCollapsed("/w/b"));
  model().endDragCollapse();  // without a begin: nothing
  EXPECT_TRUE(model().isCollapsed("/w/a"));
}

// The group is found by a row's shell pid. The result is true when a folded group was opened, and
// false for an unknown pid or a group already open.
TEST_F(ListModelTest, ExpandGroup) {
  model().update({row("/w/a", "a", 1, "working", 100), row("/w/i", "i", 2, "idle", 200)});
  EXPECT_FALSE(model().expandGroup(999));
  EXPECT_FALSE(model().expandGroup(100));  // already open
  model().toggleCollapse("/w/a");
  EXPECT_TRUE(model().expandGroup(100));
  EXPECT_FALSE(model().isCollapsed("/w/a"));
  EXPECT_TRUE(model().isCollapsed("/w/i"));
  EXPECT_TRUE(model().expandGroup(200));
  EXPECT_FALSE(model().isCollapsed("/w/i"));
  // Grouped by status, pid 200 leads to the group status:idle instead of the project /w/i.
  h.settings.setSortMode(AppSettings::SortMode::status);
  model().toggleCollapse("status:idle");
  EXPECT_TRUE(model().expandGroup(200));
  EXPECT_FALSE(model().isCollapsed("status:idle"));
  EXPECT_FALSE(model().expandGroup(200));
}

TEST_F(ListModelTest, StatusGrouping) {
  h.settings.setSortMode(AppSettings::SortMode::status);
  // Groups named in the jump priority come first, in its order. Running and Idle are not in it and
  // follow.
  h.settings.setJumpPriority({SessionStatus::done, SessionStatus::needs, SessionStatus::paused});
  SessionRow withAgents = row("/w/b", "b2", 2, "working");
  withAgents.agents = {AgentInfo{"x1", "", "", 0, 0, 0, "", "", 0, 0}, AgentInfo{"x2", "", "", 0, 0, 0, "", "", 0, 0}};
  model().update({row("/w/z", "z", 9, "checking"), withAgents, row("/w/a", "a", 5, "working"),
                  row("/w/b", "b1", 1, "working"), row("/w/p", "p", 3, "paused"), row("/w/d", "d", 4, "done"),
                  row("/w/n", "n", 6, "needs"), row("/w/s", "s", 7, "seen")});
  model().toggleAgentExpanded("b2");
  model().toggleCollapse("status:paused");
  // Sequence alone does not order a group: a with seq 5 stands before b1 with seq 1. Seen and
  // checking rows share the Idle group, which gives idle=2.
  EXPECT_EQ(render(model().items()),
            (Lines{"Done[done=1,]", "d", "Needs Attention[needs=1,]", "n", "Paused[paused=1,]+",
                   "Running[working=3,]", "a", "b1", "b2", "agent:x1@b2", "agent:x2@b2", "Idle[idle=2,]", "s",
                   "z"}));
  h.settings.setLanguage(AppSettings::Language::zh);
  EXPECT_EQ(model().items().front().header()->folder, "完成");
  // The title follows the language but the kind does not, so the kind is what identifies a group.
  EXPECT_EQ(model().items().front().header()->kind, HeaderKind::forStatus(SessionStatus::done));
  // Grouped by project, the checking row counts as needing attention.
  h.settings.setSortMode(AppSettings::SortMode::custom);
  model().setEmptyProjects({"/w/empty", "/w/z"});
  Lines lines = render(model().items());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "z[needs=1,]"), lines.end());
  auto empty = std::find(lines.begin(), lines.end(), "empty[idle=0,]+");
  ASSERT_NE(empty, lines.end());
  // render adds one line per header, child or agent, so a line's index is also the item's index.
  EXPECT_EQ(model().items()[static_cast<std::size_t>(empty - lines.begin())].header()->kind.projectCwd(),
            "/w/empty");
  EXPECT_FALSE(model().isCollapsed("/w/empty"));  // only the header shows folded
}

TEST_F(ListModelTest, OrdersPinsAndPersistence) {
  ASSERT_TRUE(h.defaults.set(ListModel::kChildOrderKey, UserDefaults::StringListMap{{"/w/a", {"t2"}}}).ok());
  model().update({row("/w/d", "d", 9, "working"), row("/w/c", "c", 8, "working"),
                  row("/w/a", "t3", 3, "working"), row("/w/a", "t1", 1, "working"),
                  row("/w/a", "t2", 2, "working"), row("/w/b", "b", 7, "working")});
  model().togglePin("/w/b");
  model().togglePin("/w/a");
  model().setFolderOrder({"/w/c", "/w/a"});
  // Pinned folders lead in the order they were pinned, so /w/b stands before /w/a. Then come /w/c
  // from the folder order and /w/d, which is in neither list.
  EXPECT_EQ(model().orderedFolders(), (Lines{"/w/b", "/w/a", "/w/c", "/w/d"}));
  std::vector<std::string> ttys;
  for (const SessionRow& r : model().orderedSessions("/w/a")) ttys.push_back(r.tty);
  // The saved order names t2 alone. The others follow as t1, t3, not as the update gave them.
  EXPECT_EQ(ttys, (Lines{"t2", "t1", "t3"}));
  EXPECT_EQ(h.defaults.getStringList(ListModel::kPinnedKey), (Lines{"/w/b", "/w/a"}));
  EXPECT_EQ(h.defaults.getStringList(ListModel::kFolderOrderKey), (Lines{"/w/c", "/w/a"}));
  model().togglePin("/w/b");
  EXPECT_FALSE(model().isPinned("/w/b"));
  model().setChildOrder({"t3"}, "/w/a");
  // A new model reads the saved lists back.
  ListModel again(h.settings, clock);
  again.update(model().rows);
  EXPECT_TRUE(again.isPinned("/w/a"));
  // Without its pin /w/b is in neither list and joins /w/d behind /w/c.
  EXPECT_EQ(again.orderedFolders(), (Lines{"/w/a", "/w/c", "/w/b", "/w/d"}));
  EXPECT_EQ(again.orderedSessions("/w/a").front().tty, "t3");
}

// One bad entry discards the whole list: the 7 also costs /w/a its saved t2, and the 3 also costs
// /w/b its first place.
TEST_F(ListModelTest, DamagedSavedListsReadEmpty) {
  ASSERT_TRUE(h.defaults.setJson(ListModel::kChildOrderKey, {{"/w/a", {"t2"}}, {"/w/b", 7}}).ok());
  ASSERT_TRUE(h.defaults.setJson(ListModel::kFolderOrderKey, {"/w/b", 3}).ok());
  model().update({row("/w/a", "t1", 1, "working"), row("/w/a", "t2", 2, "working"), row("/w/b", "b", 3, "working")});
  EXPECT_EQ(model().orderedSessions("/w/a").front().tty, "t1");
  EXPECT_EQ(model().orderedFolders(), (Lines{"/w/a", "/w/b"}));
}

TEST_F(ListModelTest, HeaderSource) {
  SessionRow desk = row("Claude App", "", 1, "idle");
  desk.isDesktop = true;
  SessionRow term = row("/w/t", "t", 2, "idle");
  term.terminalApp = TerminalApp::terminal;
  SessionRow cur = row("/w/t", "u", 3, "idle");
  cur.editor = EditorApp::cursor;
  model().update({desk, term});
  EXPECT_EQ(model().source("Claude App"), HeaderSource::desktop);
  EXPECT_EQ(model().source("/w/t"), HeaderSource::terminal);
  EXPECT_EQ(model().source("/nowhere"), HeaderSource::vscode);
  // The project now has a terminal row and a Cursor row. The editor decides the header although
  // the terminal row comes first.
  model().update({term, cur});
  EXPECT_EQ(model().source("/w/t"), HeaderSource::cursor);
}

}  // namespace
}  // namespace gp
