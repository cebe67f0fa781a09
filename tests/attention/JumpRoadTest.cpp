// A jump to a session in each kind of host, over the scene desk.json: what
// runs (scripts, opened folders), what comes to the front, the files written
// for the editor extension, what the ring is asked, and the acknowledgement.
#include <gtest/gtest.h>

#include <functional>

#include "platform/foundation/Json.h"
#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// The desktop id that openedFolders() prints after " with ", so an expected folder open reads
// "<path> with code".
constexpr const char* kVSCode = "code";

// Names the instances of a table, and prints their parameter, by the case's id.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
  // GoogleTest accepts letters, digits and underscores here and wants each name unique within its
  // suite, so the ids of a table must keep to that.
  return param.param.id;
}

// SetUp loads the scene but does not scan it. Each test calls scanWindows() itself, so it can
// install an extension or quit an app first, or change the desktop afterwards and leave the caches
// behind the real windows.
class JumpRoad : public JumpFixture {
 public:
  // loadScene() uses ASSERT, and a fatal failure during SetUp makes GoogleTest skip the test body,
  // so no test runs on a null desktop.
  void SetUp() override { loadScene(); }

  // The jump and everything it queued: the raise on the jump queue, the
  // script on its queue, the focus request 0.15 s later.
  void jumpAndSettle(const SessionRow& row) {
    // Nothing has run when this returns: the raise and the script wait on queues of the manual
    // scheduler until time is advanced.
    floor->jumps().focus(row, "list");
    // 0.2 s is past the 0.15 s delay of the focus request but well before its first check, 0.75 s
    // later. The request file therefore still holds attempt 1, as in "4242:1".
    sched.advance(0.2);
  }
  std::vector<std::string> openedFolders() const {
    std::vector<std::string> out;
    for (const auto& o : desktop->openRequests()) out.push_back(o.target + " with " + o.desktopId);
    return out;
  }
  // Of each script run: its first line and the line that names the device.
  std::vector<std::string> scriptTargets() const {
    std::vector<std::string> out;
    for (const std::string& s : desktop->scripts()) {
      auto at = s.find("if tty of ");
      // Joins the two parts with " / ", giving for example: tell application "Terminal" / if tty
      // of t is "/dev/pts3" then. The device test must be present in the script, since substr
      // throws when find returned npos.
      out.push_back(s.substr(0, s.find('\n')) + " / " + s.substr(at, s.find('\n', at) - at));
    }
    return out;
  }
  // A watcher that has not scanned yet: no desktop window element is cached.
  void forgetDesktopElements() {
    watcher = std::make_unique<DesktopAppWatcher>(
        DesktopAppWatcher::Services{*services.workspace, *services.accessibility, *services.windowList,
                                    sched.wallClock(), axLock},
        dataDir);
    // The floor's links were built from the previous watcher, so a new floor is needed to reach
    // the new one. This also installs a fresh recorder, so ring->calls starts empty again.
    buildFloor();
  }
};

// --- The table of roads -------------------------------------------------------

struct RoadCase {
  // Doubles as the name of the test instance and as its printed parameter.
  const char* id;
  // Extensions are installed here. An empty function means no preparation.
  std::function<void(JumpRoad&)> beforeScan;
  // Changes the desktop once the caches are filled, so the jump works from what the scan saw and
  // not from what is there now.
  std::function<void(JumpRoad&)> afterScan;
  // A function and not a value, because the row's cwd lies under the temporary home of the running
  // fixture, which does not exist yet when the table is built.
  std::function<SessionRow(const JumpRoad&)> row;
  // The complete list of ring calls in order: an extra call fails the case just as a missing one
  // does.
  std::vector<std::string> ring;
  // Number of the first window on layer 0 in the full window list. 80 is what stays in front when
  // a jump raises nothing.
  std::optional<std::uint32_t> front;
  // Written as "<shell pid>:<request number>"; nullopt means the file must not exist.
  std::optional<std::string> focusRequest;  // the file once the jump settled
  std::vector<std::string> scripts;
  std::vector<std::string> opened;  // "<folder under home> with <desktop id>"
  // When true, the jump must also have asked for exactly one refresh; when false, for none.
  bool acknowledged = false;
  std::string logLine;  // one line the jump logs, when it matters
};

// In the form scriptTargets() returns. It has to stand above kRoads, which copies it while the
// file's statics are initialised from top to bottom.
const std::string kTerminalScript = "tell application \"Terminal\" / if tty of t is \"/dev/pts3\" then";

// Read the editor rows in pairs. With the extension and a shell pid, the jump arms the ring,
// writes a request and rings the pane with that pid and fromJump=1; without either, the pane shows
// shell=0 and fromJump=0 and no file appears. The folder webapp/src finds window 92, titled
// "webapp", because a parent folder in the path can match too. Of the three kinds of host, just
// the terminal rows that are done get acknowledged: the done editor and desktop rows do not.
const RoadCase kRoads[] = {
    {"TerminalTabDoneIsAcknowledged",
     {},
     {},
     [](const JumpRoad& t) { return t.terminalRow(4301, "pts3", "proj", SessionStatus::done); },
     {"window pid=700 terminal done pad=4 wid=- caption=1 proj/task proj"},
     90u,
     std::nullopt,
     {kTerminalScript},
     {},
     true},
    {"TerminalWithoutDeviceRunsNoScriptButAcknowledges",
     {},
     {},
     [](const JumpRoad& t) { return t.terminalRow(4303, "", "proj", SessionStatus::done); },
     {},
     80u,
     std::nullopt,
     {},
     {},
     true},
    {"EditorWithExtensionArmsRaisesAndRequests",
     [](JumpRoad& t) { t.installExtension(EditorApp::vscode); },
     {},
     [](const JumpRoad& t) { return t.editorRow(4242, "proj", SessionStatus::needs); },
     {"arm 4242", "pane pid=710 shell=4242 needs code strict=1 fromJump=1 caption=1 proj/task proj"},
     91u,
     "4242:1",
     {},
     {},
     false,
     "GP jump: matched wid=91 → cached-AX raise"},
    {"SessionInASecondEditorWindowBringsThatWindow",
     [](JumpRoad& t) { t.installExtension(EditorApp::vscode); },
     {},
     [](const JumpRoad& t) { return t.editorRow(4243, "webapp/src", SessionStatus::needs); },
     {"arm 4243", "pane pid=710 shell=4243 needs code strict=1 fromJump=1 caption=1 src/task src"},
     92u,
     "4243:1",
     {},
     {},
     false},
    {"EditorWithoutExtensionRaisesOnly",
     {},
     {},
     [](const JumpRoad& t) { return t.editorRow(4244, "proj", SessionStatus::done); },
     {"pane pid=710 shell=0 done code strict=1 fromJump=0 caption=1 proj/task proj"},
     91u,
     std::nullopt,
     {},
     {},
     false},
    {"ShellZeroWritesNoRequest",
     [](JumpRoad& t) { t.installExtension(EditorApp::vscode); },
     {},
     [](const JumpRoad& t) { return t.editorRow(0, "proj", SessionStatus::needs); },
     {"pane pid=710 shell=0 needs code strict=1 fromJump=0 caption=1 proj/task proj"},
     91u,
     std::nullopt,
     {},
     {},
     false},
    {"CursorRowTakesCursorWindowsOnly",
     [](JumpRoad& t) { t.installExtension(EditorApp::cursor); },
     {},
     [](const JumpRoad& t) { return t.editorRow(4245, "webapp", SessionStatus::needs, EditorApp::cursor); },
     {"arm 4245",
      "pane pid=730 shell=4245 needs cursor strict=1 fromJump=1 caption=1 webapp/task webapp"},
     96u,
     "4245:1",
     {},
     {},
     false},
    {"EditorNotRunningAsksToOpenAndRingsNothing",
     [](JumpRoad& t) { t.installExtension(EditorApp::windsurf); },
     {},
     [](const JumpRoad& t) { return t.editorRow(4246, "proj", SessionStatus::needs, EditorApp::windsurf); },
     {"arm 4246"},
     80u,
     "4246:1",
     {},
     {},
     false,
     "GP jump: no windsurf running → open"},
    {"StaleWindowIdIsEvictedAndTheEditorComesForward",
     {},
     // Closed after the scan that cached it, before the refresh that drops it.
     [](JumpRoad& t) { ASSERT_TRUE(t.desktop->closeWindow(92).ok()); },
     [](const JumpRoad& t) { return t.editorRow(4247, "webapp", SessionStatus::needs); },
     {"pane pid=710 shell=0 needs code strict=1 fromJump=0 caption=1 webapp/task webapp"},
     94u,
     std::nullopt,
     {},
     {},
     false,
     "GP jump: wid=92 cached AX element is STALE → evict + window raise"},
    {"DesktopWindowOnAnotherSpaceRaisedThroughItsElement",
     {},
     {},
     [](const JumpRoad& t) { return t.desktopRow(41, SessionStatus::done); },
     {"window pid=500 claude-desktop done pad=-5 wid=41 caption=0 Claude App/Trip plans"},
     41u,
     std::nullopt,
     {},
     {},
     false,
     "GP jump: desktop wid=41 → cached-AX raise"},
};

// GoogleTest finds this through the namespace of the argument. Without it a failure would print
// the raw bytes of the struct.
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.id; }

class JumpRoadTable : public JumpRoad, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(JumpRoadTable, EachHostKindTakesItsRoad) {
  const RoadCase& c = GetParam();
  // The table's {} entries are empty functions, and calling an empty std::function throws.
  if (c.beforeScan) c.beforeScan(*this);
  scanWindows();
  if (c.afterScan) c.afterScan(*this);
  // Built once, so that the jump, the ring's row ids and the acknowledgement are compared against
  // the same id.
  const SessionRow row = c.row(*this);
  jumpAndSettle(row);
  EXPECT_EQ(ring->calls, c.ring);
  for (const std::string& id : ring->rowIds) EXPECT_EQ(id, row.id()) << "a caption that stays follows this row";
  EXPECT_EQ(frontWindow(), c.front);
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), c.focusRequest);
  EXPECT_EQ(scriptTargets(), c.scripts);
  std::vector<std::string> opened;
  // The prefix goes in front of the whole "<folder> with <id>" text, which works because the
  // folder comes first.
  for (const std::string& o : c.opened) opened.push_back(home.file(o));
  EXPECT_EQ(openedFolders(), opened);
  EXPECT_EQ(acks.entries().contains(row.id()), c.acknowledged);
  EXPECT_EQ(requests.refreshes, c.acknowledged ? 1 : 0);
  if (!c.logLine.empty()) {
    EXPECT_TRUE(log.contains(c.logLine)) << ::testing::PrintToString(log.lines());
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, JumpRoadTable, ::testing::ValuesIn(kRoads),
                         caseName<RoadCase>);

// --- The focus-request chain ----------------------------------------------------

TEST_F(JumpRoad, TheFocusRequestFollowsTheRaiseAndItsChecksRetryThenGiveUp) {
  installExtension(EditorApp::vscode);
  scanWindows();
  const SessionRow row = editorRow(4242, "proj", SessionStatus::needs);
  // The second session gives the token reported below a published owner. Its status, working, is
  // the one that appears in the give-up line.
  publish({row, editorRow(5151, "webapp", SessionStatus::working)});
  // Names another shell than the 4242 jumped to, and nothing changes it later, so each check
  // fails.
  reportFocused("5151:other");
  floor->jumps().focus(row, "list");
  // Runs what is due without moving the clock, which separates the raise from the delayed request.
  sched.runUntilIdle();
  // The raise ran on the jump queue; the request waits 0.15 s behind it.
  EXPECT_EQ(frontWindow(), 91u);
  EXPECT_FALSE(readData(EditorChannel::kFocusRequest));
  sched.advance(0.14);
  EXPECT_FALSE(readData(EditorChannel::kFocusRequest));
  // The clock is now at 0.16 s, just past the 0.15 s delay.
  sched.advance(0.02);
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4242:1");
  // Checks at 0.75 s, then every 0.6 s; each failure writes a new request.
  sched.advance(0.72);
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4242:1");
  // 0.92 s: the first check has failed and written request 2.
  sched.advance(0.04);
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4242:2");
  // 1.52 s, past the second check at 1.50 s.
  sched.advance(0.6);
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4242:3");
  EXPECT_FALSE(log.contains("GAVE UP"));
  // 2.12 s, past the third check at 2.10 s. That one gives up and writes no fourth request.
  sched.advance(0.6);
  EXPECT_EQ(log.linesIn("GP jump: verify"),
            std::vector<std::string>{"GP jump: verify GAVE UP — token names sh5151, wanted sh4242 (working)"});
  // Long enough for several more checks, to show that the chain has ended.
  sched.advance(5);
  EXPECT_EQ(channel().focusSeq(), 3);
}

TEST_F(JumpRoad, ASecondJumpWithinAFifteenthLeavesOnlyItsOwnRequests) {
  installExtension(EditorApp::vscode);
  scanWindows();
  floor->jumps().focus(editorRow(4242, "proj", SessionStatus::needs), "list");
  // Less than the 0.15 s delay, so the first jump's request is still pending when the second jump
  // starts.
  sched.advance(0.1);
  floor->jumps().focus(editorRow(4243, "webapp", SessionStatus::needs), "list");
  // Covers the whole second chain, whose last check comes 2.1 s after its jump. No focused
  // terminal was ever reported, so the checks fail here as well.
  sched.advance(3);
  EXPECT_EQ(frontWindow(), 92u);
  // Only the second chain ran: three requests for its shell, one give-up.
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4243:3");
  // The counter is shared by the jumps, so 3 shows that the first one wrote no request at all.
  EXPECT_EQ(channel().focusSeq(), 3);
  EXPECT_EQ(log.linesIn("GP jump: verify").size(), 1u);
}

// --- Rows, names and the order of results --------------------------------------

TEST_F(JumpRoad, TheFresherPublishedRowWinsAndAVanishedRowIsJumpedWithItsOwnData) {
  scanWindows();
  SessionRow listed = terminalRow(4301, "pts3", "proj", SessionStatus::needs);
  SessionRow published = listed;
  // The listed copy still says needs, and a jump acknowledges a terminal session that is done. An
  // acknowledgement can therefore come only from the published status.
  published.status = SessionStatus::done;
  publish({published});
  jumpAndSettle(listed);
  EXPECT_TRUE(acks.entries().contains(listed.id())) << "the published row is done";

  // With no published row left to find, the jump has just the caller's row to go by.
  publish({});
  SessionRow gone = terminalRow(4302, "ttys009", "proj", SessionStatus::done);
  jumpAndSettle(gone);
  EXPECT_TRUE(acks.entries().contains(gone.id()));
  // One script for each of the two jumps, so the vanished row's terminal was still asked for.
  EXPECT_EQ(desktop->scripts().size(), 2u);
}

TEST_F(JumpRoad, ATerminalNameThatIsNotPlainNeverReachesAScript) {
  scanWindows();
  // The first name would close the script's string literal and add a command of its own. The
  // others break the plain form in one way each: a slash, a trailing space, a path, a newline, and
  // sheer length, as 33 letters contain no forbidden character.
  const std::vector<std::string> names = {"pts3\" then do shell script \"rm -rf ~", "pts/3", "pts3 ", "../x",
                                          "pts3\n", std::string(33, 'a')};
  for (const std::string& tty : names) {
    SCOPED_TRACE(tty);
    // Cleared for each name so that exactly one refusal line can be counted. The desktop's scripts
    // are not cleared, so the check for none covers the earlier names too.
    log.clear();
    const SessionRow row = terminalRow(4301, tty, "proj", SessionStatus::done);
    jumpAndSettle(row);
    EXPECT_TRUE(desktop->scripts().empty());
    EXPECT_EQ(log.linesIn("GP jump: terminal name").size(), 1u);
    EXPECT_TRUE(ring->calls.empty());
    EXPECT_TRUE(acks.entries().contains(row.id())) << "the acknowledgement does not need the script";
  }
}

TEST_F(JumpRoad, ASessionOfAnUnknownHostIsRaisedAsATerminalsNeverOpenedInAnEditor) {
  // No window shows pts8 (a session over ssh): its jump fails as the
  // terminal jump of a display does.
  class NoWindowForPts8 final : public ScriptRunner {
   public:
    explicit NoWindowForPts8(std::shared_ptr<ScriptRunner> inner) : inner_(std::move(inner)) {}
    // The inner runner goes first so that the desktop records the script even when this one then
    // reports a failure; the script counts below rely on that. The closing quote in the search
    // text keeps the match to pts8 itself and not to a longer name such as pts80.
    Expected<std::string> run(const std::string& script) override {
      Expected<std::string> ran = inner_->run(script);  // recorded like the others
      if (script.find("/dev/pts8\"") != std::string::npos) return makeError("no window shows /dev/pts8", ESRCH);
      return ran;
    }

   private:
    std::shared_ptr<ScriptRunner> inner_;
  };
  services.scriptRunner = std::make_shared<NoWindowForPts8>(services.scriptRunner);
  // The floor took its script runner when it was built, so the replacement has no effect until it
  // is built again.
  buildFloor();
  // With the extension present, a jump that wrongly took the editor's road would leave a focus
  // request, which makes the check for none meaningful.
  installExtension(EditorApp::vscode);
  scanWindows();
  struct Case {
    const char* what;
    std::string tty;
    std::size_t scripts;  // the terminal scripts run
    const char* line;     // its "GP jump:" line after the jump's own; "": none
  };
  const Case cases[] = {
      {"a window shows its terminal", "pts7", 1, ""},
      {"no window shows it", "pts8", 1, "GP jump: terminal script failed: no window shows /dev/pts8 → nothing raised"},
      {"no terminal at all", "", 0, "GP jump: session in webapp runs on no terminal → nothing raised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    // The desktop keeps its scripts across the cases, so each case counts the difference.
    const std::size_t scriptsBefore = desktop->scripts().size();
    // As discovery makes the row of a session whose host it does not know;
    // "webapp" has no editor window, so an editor's session would open it.
    const SessionRow row = terminalRow(4307, c.tty, "webapp", SessionStatus::needs);
    // terminalRow() starts from editorRow(), so this row also carries an editor. The terminal app
    // set on it is what has to decide the road.
    jumpAndSettle(row);
    EXPECT_EQ(desktop->scripts().size() - scriptsBefore, c.scripts);
    EXPECT_TRUE(openedFolders().empty()) << "no editor is opened";
    EXPECT_FALSE(readData(EditorChannel::kFocusRequest)) << "no editor is asked";
    std::vector<std::string> lines = {"GP jump: list → task webapp status=needs tty=" + c.tty + " shellPid=4307"};
    if (*c.line) lines.push_back(c.line);
    // Compares all the jump lines, so the case without an extra line also proves that nothing else
    // was logged.
    EXPECT_EQ(log.linesIn("GP jump:"), lines);
  }
}

TEST_F(JumpRoad, AScriptsRingIsDroppedWhenALaterJumpTookOver) {
  installExtension(EditorApp::vscode);
  scanWindows();
  const SessionRow tab = terminalRow(4301, "pts3", "proj", SessionStatus::done);
  // No time passes between the two jumps, so the second has taken over before the script of the
  // first finishes.
  floor->jumps().focus(tab, "list");  // its script is queued, not run yet
  floor->jumps().focus(editorRow(4242, "proj", SessionStatus::needs), "list");
  sched.advance(0.2);
  // The script itself is not cancelled; what is dropped is the window ring that would follow it,
  // which is why no "window pid=700" line appears below.
  EXPECT_EQ(desktop->scripts().size(), 1u);
  EXPECT_EQ(ring->calls,
            (std::vector<std::string>{
                "arm 4242",
                "pane pid=710 shell=4242 needs code strict=1 fromJump=1 caption=1 proj/task proj"}));
  EXPECT_TRUE(acks.entries().contains(tab.id())) << "the first jump still acknowledges its session";
}

// --- Editor windows --------------------------------------------------------------

TEST_F(JumpRoad, CandidateWindowsAreTakenInAscendingWindowId) {
  // Windows 94 and 91 both name "proj"; 94 is in front and listed first.
  scanWindows();
  // Both titles fit equally well, so the lower number decides and 91 is raised over 94. The choice
  // does not depend on which window happens to be in front.
  jumpAndSettle(editorRow(4244, "proj", SessionStatus::needs));
  EXPECT_EQ(frontWindow(), 91u);
  EXPECT_TRUE(log.contains("GP jump: pid=710 cached windows=4 → [91:main.c — proj — Visual Studio Code] "
                           "[92:app.ts — webapp — Visual Studio Code] "
                           "[93:notes.md — proj-notes (Workspace) — Visual Studio Code] "
                           "[94:README.md — proj — Visual Studio Code]"))
      << ::testing::PrintToString(log.lines());
}

struct FallbackCase {
  const char* id;
  // A leading slash marks an absolute path; other values are joined to the home folder.
  const char* folder;  // under the home folder; "/srv" for a path outside it
  bool elements;       // false: titles restored from the defaults only
  bool opens;
  const char* line;
};

// Matching uses the path below the home folder, which is why /srv logs an empty list of components
// and matches no title. The last case does match a title, but after a restart there is no element
// to raise, so the window list has to do it.
const FallbackCase kFallbacks[] = {
    {"TitleContainingTheFolder", "proj-notes", true, false, "GP jump: matched wid=93 → cached-AX raise"},
    {"NoTitleNamesTheFolder", "elsewhere", true, false,
     "GP jump: NO title matched components=elsewhere → plain activate"},
    {"OutsideTheHomeFolder", "/srv", true, false, "GP jump: NO title matched components= → plain activate"},
    {"TitlesWithoutElementsRaisedByTheWindowList", "proj", false, false,
     "GP jump: matched wid=91 but no cached AX element → window raise"},
};

void PrintTo(const FallbackCase& c, std::ostream* os) { *os << c.id; }

class EditorFallbacks : public JumpRoad, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(EditorFallbacks, ActivateOrOpenWithTheirLogLines) {
  const FallbackCase& c = GetParam();
  scanWindows();
  if (!c.elements) {
    restartCache();
    // Windows 91 to 94 of pid 710 and window 96 of the other editor. The titles survive the
    // restart through the defaults; the next check makes sure the elements did not, or the case
    // would take the cached road.
    ASSERT_EQ(cache->titles().size(), 5u);
    ASSERT_FALSE(cache->element(91));
  }
  SessionRow row = editorRow(4244, "x", SessionStatus::needs);
  // Replaces just the path and leaves the row's folder as "x". The log still shows
  // components=elsewhere for the second case, so the match goes by cwd.
  row.cwd = c.folder[0] == '/' ? std::string(c.folder) : cwd(c.folder);
  jumpAndSettle(row);
  EXPECT_TRUE(log.contains(c.line)) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(openedFolders(), c.opens ? std::vector<std::string>{row.cwd + " with " + kVSCode}
                                     : std::vector<std::string>{});
  // Holds for each case, matched or not: even without a fitting title the running editor comes
  // forward.
  EXPECT_EQ(frontApp(), 710);
}

INSTANTIATE_TEST_SUITE_P(Windows, EditorFallbacks, ::testing::ValuesIn(kFallbacks),
                         caseName<FallbackCase>);

// --- The desktop app -------------------------------------------------------------

struct DesktopCase {
  const char* id;
  std::function<void(JumpRoad&)> afterScan;
  // The window id carried by the row; 0 stands for a row that names no window, which leaves the
  // choice to the jump.
  std::uint32_t wid;
  // Looked up among the windows of all Spaces, so it can be 41 while its Space is not the one
  // shown.
  std::uint32_t front;
  std::uint64_t space;  // shown on the display afterwards
  std::vector<std::string> lines;
};

// The cached road leaves the display on Space 1. Without an element, the fallback switches to
// Space 2, where window 41 is, unless switching is unavailable: then the display stays on 1 and
// the reason is logged. In the closed-window case the stale element of 41 is evicted first and the
// jump goes on to 42.
const DesktopCase kDesktop[] = {
    {"CachedElementRaisedOnTheJumpQueue", {}, 41, 41, 1, {"GP jump: desktop wid=41 → cached-AX raise"}},
    {"NoElementShowsTheWindowsSpace", [](JumpRoad& t) { t.forgetDesktopElements(); }, 41, 41, 2,
     {"GP jump: desktop has no cached AX window → activate fallback"}},
    {"ClosedWindowFallsToTheLargestLeft", [](JumpRoad& t) { ASSERT_TRUE(t.desktop->closeWindow(41).ok()); }, 0, 42, 1,
     {"GP jump: desktop wid=41 cached AX element is STALE → evict", "GP jump: desktop wid=42 → cached-AX raise"}},
    {"MissingSpaceFunctionsAreLogged",
     [](JumpRoad& t) {
       t.desktop->setSpacesAvailable(false);
       t.forgetDesktopElements();
     },
     41, 41, 1,
     {"GP jump: desktop has no cached AX window → activate fallback", "GP space: this desktop cannot switch workspaces (the window manager offers no desktops)"}},
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.id; }

class DesktopJumps : public JumpRoad, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopJumps, RestoreMinimisedWindowsRaiseOrFallBackToTheSpace) {
  const DesktopCase& c = GetParam();
  scanWindows();
  if (c.afterScan) c.afterScan(*this);
  // Leaves just the lines of the jump itself to be checked.
  log.clear();
  jumpAndSettle(desktopRow(c.wid, SessionStatus::needs));
  for (const std::string& line : c.lines) EXPECT_TRUE(log.contains(line)) << ::testing::PrintToString(log.lines());
  EXPECT_EQ(frontApp(), 500);
  EXPECT_EQ(frontWindow(), c.front);
  EXPECT_EQ(desktop->currentSpace(1), c.space);
  // Window 42 is the one raised in a single case only, so this shows that restoring is not limited
  // to the window the jump is after.
  auto minimised = services.accessibility->boolAttribute(desktop->windowElement(42), "AXMinimized");
  ASSERT_TRUE(minimised.ok());
  EXPECT_FALSE(*minimised) << "every minimised window of the app comes back";
  // The row here is still waiting; the desktop case in kRoads shows the same for one that is done.
  EXPECT_TRUE(acks.entries().empty()) << "a desktop jump acknowledges nothing";
}

INSTANTIATE_TEST_SUITE_P(Windows, DesktopJumps, ::testing::ValuesIn(kDesktop),
                         caseName<DesktopCase>);

TEST_F(JumpRoad, ADesktopAppThatDoesNotRunGetsNothing) {
  // Quits before the scan, so the caches hold nothing of the app either.
  ASSERT_TRUE(desktop->quitApplication(500).ok());
  scanWindows();
  const std::uint64_t jumpsBefore = static_cast<std::uint64_t>(channel().jumpSeq());
  jumpAndSettle(desktopRow(41, SessionStatus::needs));
  EXPECT_TRUE(ring->calls.empty());
  // The app that was in front before the jump stays there.
  EXPECT_EQ(frontApp(), 800);
  EXPECT_EQ(static_cast<std::uint64_t>(channel().jumpSeq()), jumpsBefore + 1) << "the jump still counts";
}

// --- The transitions' automatic jump -------------------------------------------

TEST_F(JumpRoad, AnAnsweredSessionSendsTheUserDownTheRoadToTheNextWaitingOne) {
  scanWindows();
  SessionRow answered = terminalRow(4101, "pts1", "alpha", SessionStatus::needs);
  const SessionRow waiting = terminalRow(4102, "pts2", "beta", SessionStatus::needs);
  // The first publish sets the baseline with both sessions waiting. The jump comes from the change
  // between two publishes, here alpha going from needs to working.
  publish({answered, waiting});
  answered.status = SessionStatus::working;
  publish({answered, waiting});
  sched.advance(0.2);
  // The list covers the scripts since the start of the test, so it also shows that the first
  // publish caused no jump.
  EXPECT_EQ(scriptDevicesSince(), std::vector<std::string>{"pts2"});
  EXPECT_EQ(frontWindow(), 90u);
  EXPECT_TRUE(checking.contains(waiting.id()));
}

// --- Recent projects -------------------------------------------------------------

TEST_F(JumpRoad, OpenProjectJumpsToALiveSessionElseOpensTheFolderInVSCode) {
  scanWindows();
  publish({terminalRow(4301, "pts3", "proj", SessionStatus::needs)});
  floor->jumps().openProject(cwd("proj"));
  sched.advance(0.2);
  // The live session is reached through its terminal script, and no folder is opened for it.
  EXPECT_EQ(desktop->scripts().size(), 1u);
  EXPECT_TRUE(desktop->openRequests().empty());

  // No published session runs in webapp, so this takes the other branch. The open and its request
  // happen during the call, with no time advanced.
  floor->jumps().openProject(cwd("webapp"));
  EXPECT_FALSE(readData(EditorChannel::kOpenTerminalRequest)) << "no VS Code extension installed";
  installExtension(EditorApp::vscode);
  floor->jumps().openProject(cwd("webapp"));
  EXPECT_EQ(openedFolders(), (std::vector<std::string>{cwd("webapp") + " with " + kVSCode,
                                                       cwd("webapp") + " with " + kVSCode}));
  EXPECT_EQ(log.linesIn("GP recent:"),
            (std::vector<std::string>{"GP recent: open " + cwd("webapp") + " in VSCode",
                                      "GP recent: open " + cwd("webapp") + " in VSCode"}));
  // A missing file becomes an empty text, which does not parse, so the ASSERT below stops the test
  // before the fields are read.
  auto request = json::parse(readData(EditorChannel::kOpenTerminalRequest).value_or(""));
  ASSERT_TRUE(request.ok());
  EXPECT_EQ((*request)["path"], cwd("webapp"));
  // The clock has not moved since the request was written, so the two times agree.
  EXPECT_DOUBLE_EQ(json::toDouble((*request)["ts"]).value_or(0), sched.wallNow());
  EXPECT_FALSE(readData(EditorChannel::kFocusRequest));
}

TEST_F(JumpRoad, AProjectTheEditorCannotOpenSaysWhichEditorAndThatItIsNotInstalled) {
  scanWindows();
  installExtension(EditorApp::vscode);
  // Without the running app, opening the folder depends on an installed command, and the scene has
  // none.
  ASSERT_TRUE(desktop->quitApplication(710).ok());  // VS Code, which the scene does not install
  EXPECT_EQ(floor->jumps().openProject(cwd("webapp")),
            std::optional<std::string>("Can't open: VS Code is not installed (no \"code\" command)"));
  EXPECT_TRUE(openedFolders().empty());
  // The extension is installed, so what holds the request back is the failed open.
  EXPECT_FALSE(readData(EditorChannel::kOpenTerminalRequest)) << "a terminal asked of an editor that is not there";
  EXPECT_TRUE(log.contains("GP jump: open " + cwd("webapp") + " with code failed"))
      << ::testing::PrintToString(log.lines());
  // The next message follows the new language at once, with no new floor.
  settings.setLanguage(AppSettings::Language::zh);
  EXPECT_EQ(floor->jumps().openProject(cwd("webapp")),
            std::optional<std::string>("无法打开：未安装 VS Code（找不到 code 命令）"));

  // A live session there is jumped to: nothing to say.
  publish({terminalRow(4301, "pts3", "webapp", SessionStatus::needs)});
  // The editor is still unavailable at this point; the live session is looked for first, so that
  // no longer matters.
  EXPECT_EQ(floor->jumps().openProject(cwd("webapp")), std::nullopt);
}

}  // namespace
}  // namespace gp::test
