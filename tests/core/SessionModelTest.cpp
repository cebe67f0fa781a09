/*
 * Pins down the values that the session models derive from their plain fields: percentages, ids,
 * labels, badges and host names. Apart from the badge test, which needs a settings harness, the
 * checks fill a struct or call a free function directly. Two of the row tests start from one
 * shared sample row and change it step by step, so their later expectations rest on earlier
 * assignments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/model/AgentInfo.h"
#include "app/core/model/CtxPercent.h"
#include "app/core/model/EditorApp.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/TerminalApp.h"
#include "app/core/model/UsageSnapshot.h"
#include "tests/core/CoreTestSupport.h"

namespace gp {
namespace {

// A limit of 0 lets the token count pick the scale: 150000 gives 75, so it is measured against
// 200000, while 200001 gives 20, so against 1000000. Halves round up (1 of 200 is 0.5 and gives
// 1), and the result stays within 0 to 100 even for INT64_MAX tokens.
TEST(CtxPercent, TableOfCases) {
  struct Case {
    std::int64_t tokens, limit, expected;
  } cases[] = {
      {150000, 0, 75},   {200000, 0, 100},   {200001, 0, 20},  {250000, 0, 25},
      {300000, 200000, 100}, {-5, 100, 0},   {1, 200, 1},      {3, 200, 2},
      {199, 400, 50},    {0, 0, 0},          {INT64_MAX, 1, 100}, {5, -1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ctxPercent(c.tokens, c.limit), c.expected) << c.tokens << "/" << c.limit;
  }
}

SessionRow terminalRow() {
  SessionRow r;
  r.title = "app";
  r.folder = "app";
  r.cwd = "/work/app";
  r.shellPid = 812;
  r.tty = "ttys003";
  r.status = SessionStatus::idle;
  r.seq = 3;
  return r;
}

TEST(SessionRow, DerivedValues) {
  SessionRow r = terminalRow();
  EXPECT_EQ(r.id(), "tty:ttys003:/work/app#812");
  EXPECT_EQ(r.seqLabel(), "03");
  EXPECT_EQ(r.display(), "app");
  EXPECT_EQ(r.projectName(), "app");
  EXPECT_EQ(r.ctxPct(), 0);
  r.seq = 123;
  EXPECT_EQ(r.seqLabel(), "123");
  r.taskTitle = "Fix the parser";
  EXPECT_EQ(r.display(), "Fix the parser");
  r.shellPid = -4;
  EXPECT_EQ(r.id(), "tty:ttys003:/work/app#-4");
  // No limit is set on the row, so 100000 tokens are measured against 200000.
  r.ctxTokens = 100000;
  EXPECT_EQ(r.ctxPct(), 50);

  SessionRow d;
  d.isDesktop = true;
  d.desktopWid = 4711;
  d.cwd = "Claude App";
  // The tty and pid are filled in to show that a desktop row's id ignores them and rests on the
  // window number.
  d.tty = "x";
  d.shellPid = 9;
  EXPECT_EQ(d.id(), "desktop:4711");
  EXPECT_EQ(d.projectName(), "Claude App");
}

// A trailing slash is dropped, but a path made of slashes alone gives "/" and an empty path stays
// empty.
TEST(SessionRow, LastPathComponent) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {{"/work/app", "app"}, {"/work/app/", "app"}, {"/", "/"}, {"", ""},
               {"app", "app"},       {"//", "/"},          {"/a", "a"}};
  for (const Case& c : cases) EXPECT_EQ(lastPathComponent(c.path), c.expected) << c.path;
}

// The editor stays set when the desktop flag is added, and both stay when the custom icon is,
// which proves the order: custom icon, desktop, editor.
TEST(SessionRow, BadgeModeFollowsIconThenHost) {
  test::SettingsHarness h;
  SessionRow r = terminalRow();
  r.terminalApp = TerminalApp::terminal;
  EXPECT_EQ(r.badgeMode(h.settings), BadgeMode::of(BadgeMode::Kind::terminal));
  r.terminalApp.reset();
  r.editor = EditorApp::cursor;
  EXPECT_EQ(r.badgeMode(h.settings), BadgeMode::of(BadgeMode::Kind::cursor));
  r.isDesktop = true;
  EXPECT_EQ(r.badgeMode(h.settings), BadgeMode::of(BadgeMode::Kind::desktop));
  h.settings.setCustomIcon(std::string("🚀"), r.cwd);
  EXPECT_EQ(r.badgeMode(h.settings), BadgeMode::of(BadgeMode::Kind::custom, "🚀"));
}

TEST(HostKinds, RawValuesAreExact) {
  EXPECT_EQ(terminalAppFromRawValue("terminal"), TerminalApp::terminal);
  EXPECT_EQ(terminalAppFromRawValue("Terminal"), std::nullopt);
  EXPECT_EQ(editorAppFromRawValue("code"), EditorApp::vscode);
  EXPECT_EQ(editorAppFromRawValue("cursor"), EditorApp::cursor);
  EXPECT_EQ(editorAppFromRawValue("windsurf"), EditorApp::windsurf);
  EXPECT_EQ(editorAppFromRawValue("Code"), std::nullopt);
  EXPECT_EQ(editorAppFromRawValue("vscode"), std::nullopt);
  for (EditorApp e : allEditorApps) EXPECT_EQ(editorAppFromRawValue(rawValue(e)), e);
  EXPECT_EQ(extDir(EditorApp::windsurf, "/home/u"), "/home/u/.windsurf/extensions");
  EXPECT_EQ(headerSource(EditorApp::cursor), HeaderSource::cursor);
}

TEST(AgentInfo, DerivedValuesAndEquality) {
  AgentInfo a{"a1", "explore", "look", 10, 0, 5, "", "m", 0, 0};
  // An agent without context figures gives -1, where a session row without them gives 0.
  EXPECT_EQ(a.ctxPct(), -1);
  EXPECT_TRUE(a.running());
  a.end = -1;
  EXPECT_TRUE(a.running());
  a.end = 1;
  EXPECT_FALSE(a.running());
  // NaN fails every ordered comparison, so the agent does not count as running, unlike with an end
  // of 0 or -1.
  a.end = std::nan("");
  EXPECT_FALSE(a.running());
  EXPECT_FALSE(a == a);  // a time that is not a number equals nothing
  a.end = 0;
  a.ctxTokens = 50000;
  a.ctxLimit = 100000;
  EXPECT_EQ(a.ctxPct(), 50);
  AgentInfo b = a;
  EXPECT_EQ(a, b);
  b.step = "reading";
  EXPECT_NE(a, b);
}

TEST(UsageSnapshot, DefaultIsEmpty) {
  UsageSnapshot s;
  // One condition covers six fields, so a failure does not tell which of them was set.
  EXPECT_FALSE(s.sessionPct || s.sessionResetsAt || s.weekPct || s.weekResetsAt || s.weekModelPct ||
               s.weekModelLabel);
  EXPECT_EQ(s.updatedAt, 0);
}

}  // namespace
}  // namespace gp
