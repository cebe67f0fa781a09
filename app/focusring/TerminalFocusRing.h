#pragma once
// The focus ring service: it draws the user's attention to one session's
// terminal. Armed by a jump, a click into a terminal or an interruption, it
// waits on its own serial queue ("glimmerpod.focusring") until the terminal
// pane inside an editor window (or the whole window of a terminal
// application or the desktop app) can be located, then has its display show
// a one-shot ring around it, kept directly above that window. While it shows,
// a follow loop on the ring queue moves it with its target every 0.2 s, a
// system watch hides it while a full-screen cover hides the desktop or its
// window is off screen, and a caption that stays up for ever follows its
// session's row at every refresh. It goes at its timeout, on its close
// button, when its shell exits, or when it is dismissed. At most one
// one-shot ring exists: every arming first dismisses the current one.
//
// Threads. Every public operation runs on the main thread and every field is
// written there. Work on the ring queue (the waits, the warm-up) reads no
// field the main thread writes: the generation comes through a synchronous
// hop to the main thread, and everything else (the arm time, the look, the
// target) is handed to the work when it is queued. The main thread never
// waits on the ring queue. Stale work is dropped by the generation, never
// cancelled: every dismissal and every arming increments it.
//
// The program's entry makes one instance and hands it to those who arm it.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <vector>

#include "app/core/model/BadgeMode.h"
#include "app/focusring/PaneLocator.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/RingLook.h"
#include "app/focusring/RingWindows.h"
#include "app/settings/SessionStatus.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/system/ScreenGeometry.h"
#include "platform/system/Subscription.h"

namespace gp {

class Accessibility;
class AppSettings;
class EventMonitors;
class MainLoop;
class ProcessTable;
class QueueFactory;
struct SessionRow;
class Screens;
class SerialQueue;
class SystemLog;
class WallClock;
class WindowList;
class Workspace;
struct Event;

class TerminalFocusRing : public std::enable_shared_from_this<TerminalFocusRing> {
 public:
  static constexpr const char* kQueueLabel = "glimmerpod.focusring";
  static constexpr const char* kDefaultEditorBundleId = "com.microsoft.VSCode";
  // Pads of a window ring: the desktop app's ring lies 5 points inside its
  // window; a terminal application's 4 points outside.
  static constexpr double kWinPad = -5.0;
  static constexpr double kTermWinPad = 4.0;
  // Pads of a pane ring, horizontal and vertical.
  static constexpr double kPanePadX = 14.0;
  static constexpr double kPanePadY = 5.0;
  // No flash for a target armed less than this ago, nor for any target within
  // the second limit after a jump.
  static constexpr double kRepeatQuiet = 8.0;
  static constexpr double kAfterJumpQuiet = 1.5;
  static constexpr double kDistantPast = -std::numeric_limits<double>::infinity();
  // The follow loop's period, and how often it looks for the anchor window again.
  static constexpr double kFollowPeriod = 0.2;
  static constexpr double kAnchorRefresh = 2.0;
  // The system watch's period.
  static constexpr double kWatchPeriod = 0.25;
  // The process that owns full-screen covers of the desktop (its bundle identifier).
  static constexpr const char* kCoverOwnerBundleId = "com.apple.dock";

  struct Services {
    MainLoop& loop;
    QueueFactory& queues;
    const WallClock& wall;
    const AppSettings& settings;
    SystemLog& log;
    Accessibility& accessibility;
    const WindowList& windows;
    const Screens& screens;
    Workspace& workspace;
    const ProcessTable& processes;  // whether the ringed shell still runs
    EventMonitors& monitors;  // where the dismiss and re-ordering listeners go
    std::string dataDir;      // the editor extension's files
    std::string ownBundleId;  // activating this application keeps the ring
  };

  // A ring around an editor's terminal pane.
  struct PaneRing {
    pid_t editorPid = 0;
    std::int32_t shellPid = 0;  // the session's shell; 0 when the caller has none
    SessionStatus status = SessionStatus::needs;  // flashInterrupted always rings for "paused"
    std::string editorBundleId = kDefaultEditorBundleId;
    std::string project;  // caption texts
    std::string task;
    std::optional<BadgeMode> icon;
    // Whether the ring and the caption may show (flashInterrupted: both).
    bool ringEligible = true;
    bool captionEligible = true;
    // The session row's id(): a caption that stays up follows that row and
    // goes with it. Empty: it follows the row of the shell pid.
    std::string rowId;
  };
  // A ring around a whole window (Terminal, iTerm, the desktop app).
  struct WindowRing {
    pid_t appPid = 0;
    std::string bundleId;
    SessionStatus status = SessionStatus::needs;
    double pad = kWinPad;
    std::optional<std::uint32_t> windowId;  // none: the application's focused window
    // The session's terminal ("pts3"), for a desktop that finds a terminal's
    // window from the window list; empty for none.
    std::string terminal;
    std::string project;
    std::string task;
    std::optional<BadgeMode> icon;
    bool ringEligible = true;
    bool captionEligible = true;
    std::string rowId;  // as for a pane ring; empty: no row to follow
  };

  // What the last arming said; it survives dismissal until the next arming.
  struct Armed {
    std::int32_t target = 0;  // the ringed shell; 0 for a window ring
    double at = kDistantPast;  // seconds since 1970; also set by armJump and emphasis
    bool byJump = false;
    std::string project, task;
    std::optional<BadgeMode> icon;
    SessionStatus status = SessionStatus::needs;
    bool ringEligible = true;  // for the live caption: whether it may draw a ring again
    bool drawsRing = true;
    bool drawsCaption = false;
    std::string appBundleId = kDefaultEditorBundleId;  // activating it keeps the ring
    double padX = kPanePadX, padY = kPanePadY;
    std::string rowId;
  };
  // The ring on screen; meaningful only while the display shows one.
  struct Shown {
    double at = kDistantPast;            // wall time
    std::optional<ScreenRect> ringRect;  // screen coordinates
    std::uint32_t anchorWindowNumber = 0;
    double anchorResolvedAt = kDistantPast;
    RingLook look;  // what the panel draws now
    SessionStatus status = SessionStatus::needs;
    // A caption that stays up is hidden while its pane is not focused.
    bool captionParked = false;
    int unfocusedTicks = 0;
    // The anchor window is not on screen (the system watch).
    bool targetOffScreen = false;
  };

  // The services must outlive the ring. `windows` finds the windows of
  // window rings; none: through the accessibility tree.
  static std::shared_ptr<TerminalFocusRing> create(Services services,
                                                   std::shared_ptr<RingDisplay> display,
                                                   std::shared_ptr<const RingWindows> windows = nullptr);
  ~TerminalFocusRing();
  TerminalFocusRing(const TerminalFocusRing&) = delete;
  TerminalFocusRing& operator=(const TerminalFocusRing&) = delete;

  // Readies the running editors' accessibility on the ring queue; returns at once.
  void prewarm();

  // After a jump raised an editor window: rings the session's pane once the
  // extension reports its shell focused (a report written since the arming,
  // with `strictToken`), or with no shell (0) the whole focused window.
  // `fromJump`: the jump armed this shell with armJump() first.
  void highlight(const PaneRing& ring, bool strictToken = true, bool fromJump = false);
  // After a jump raised a terminal application's or the desktop app's window.
  void highlightWindow(const WindowRing& ring);
  // Before a jump writes the editor's focus request: marks the shell as the
  // jump's target (no flash for it for 8 s, none at all for 1.5 s); draws
  // and dismisses nothing.
  void armJump(std::int32_t target);
  // The user clicked into the terminal of this session.
  void flashFocused(const PaneRing& ring);
  // The session turned "paused"; any report age counts.
  void flashInterrupted(const PaneRing& ring);
  // The session left "needs" or "paused": dismisses its shown ring unless it
  // carries a caption.
  void dismissIfTarget(std::int32_t shellPid);
  // Takes the one-shot ring away and makes every pending wait stale.
  void dismiss();
  // At the program's end, the main loop stopped for good: takes the ring
  // away and ends the ring queue, letting go a step that waits for the main
  // thread. Nothing runs on the queue after this.
  void stopWork();
  // After every refresh: a shown caption that stays up for ever follows its
  // session's row (status, look, texts, badge) and goes when the row does.
  void refreshLiveCaption(const std::vector<SessionRow>& rows);

  // The always-on rings ------------------------------------------------------
  // Shell pid -> status of the rows that may have an always-on ring.
  using StatusMap = std::map<std::int32_t, SessionStatus>;
  // Shell pid -> its pane, in accessibility coordinates.
  using PaneMap = std::map<std::int32_t, ScreenRect>;
  // One always-on ring, as last placed.
  struct Overlay {
    SessionStatus status = SessionStatus::working;  // what its content was built for
    ScreenRect axRect;    // the pane at the last placement, accessibility coordinates
    ScreenRect ringRect;  // the pane grown by the pads, screen coordinates
    DynamicColor accent;  // the accent its content was built with
  };
  // The focused pane and the shell the extension reported, as the previous
  // pane scan saw them; a report counts once two scans in a row agree.
  struct FocusObservation {
    std::uint32_t window = 0;
    std::int64_t index = 0;
    std::int32_t pid = 0;
    bool operator==(const FocusObservation&) const = default;
  };
  // What one pane scan found. NotInTerminal: no terminal panel could be
  // read (the rings stay as they are); FocusElsewhere: the editor's focus is
  // known to be outside its terminals (the rings hide until it is back).
  struct PaneScan {
    enum class Outcome { NoEditor, NotInTerminal, FocusElsewhere, Panes };
    Outcome outcome = Outcome::NotInTerminal;
    PaneMap panes;  // with Panes: the owner of each pane that may show a ring
  };
  static constexpr double kScanSpacing = 2.0;     // between scans a refresh asks for
  static constexpr double kLayoutSettle = 0.35;   // after the last window event
  static constexpr double kLearnAgain = 1.0;      // the second learning step after a pulse
  static constexpr double kEmphasisExpiry = 8.0;  // a pulse waits this long for its ring
  static constexpr double kGeometrySlack = 0.5;   // points

  // Every publish, before the live caption: with highlights and the
  // always-on ring enabled, keeps a ring around the editor pane of every row
  // that has one, and takes away those of rows gone; else takes them all
  // away with their observers.
  void updateAlwaysOn(const std::vector<SessionRow>& rows);
  // The rows' shells and statuses (desktop rows and shells <= 0 left out; a
  // later row wins).
  static StatusMap statusMap(const std::vector<SessionRow>& rows);
  // Ring queue only: where the always-on rings go now. Reads the editor
  // whose focus is in a terminal, updates the focus observation and learns
  // confirmed owners.
  PaneScan scanPanes(const StatusMap& statusByPid);

  const std::map<std::int32_t, Overlay>& overlays() const { return overlays_; }
  bool overlaysHidden() const { return overlaysHidden_; }
  std::int32_t pendingEmphasis() const { return pendingEmphasis_; }
  // The editor process and window whose changes the always-on rings follow.
  pid_t observedEditor() const { return observerPid_; }
  bool observingWindow() const { return !windowObservers_.empty(); }
  bool alwaysOnObserving() const { return !alwaysOnObservers_.empty(); }
  // Ring queue only.
  const std::optional<FocusObservation>& lastFocusObservation() const { return lastFocusObservation_; }

  // State, for the display and the tests -------------------------------------
  std::int64_t generation() const { return generation_; }
  const Armed& armed() const { return armed_; }
  const Shown& shown() const { return shown_; }
  bool isShown() const { return display_->isShown(); }
  // Dismiss listeners (key, click, application switch) are installed.
  bool listening() const { return !observers_.empty(); }
  // The re-ordering click monitors are installed.
  bool reorderingOnClicks() const { return anchorClickGlobal_.isActive(); }
  // A full-screen cover hides the desktop; the system watch runs.
  bool systemParked() const { return systemParked_; }
  bool watchingSystem() const { return systemWatch_.isValid(); }
  // The shown ring's timeout is armed.
  bool timeoutArmed() const { return timeout_.isValid(); }
  SerialQueue& queue() { return *queue_; }
  // Safe only on the ring queue (the learned panes), except cocoaRect() and
  // activeEditorApp().
  PaneLocator& locator() { return locator_; }

 private:
  // A one-shot arming, as every entry point hands it to arm().
  struct Arming {
    enum class Kind { Pane, Window };
    Kind kind = Kind::Pane;
    pid_t appPid = 0;
    std::int32_t target = 0;
    SessionStatus status = SessionStatus::needs;
    std::string bundleId;
    bool strictToken = true;
    bool fromJump = false;
    std::string project, task;
    std::optional<BadgeMode> icon;
    bool ringEligible = true;
    bool captionEligible = true;
    double padX = kPanePadX, padY = kPanePadY;
    std::optional<std::uint32_t> windowId;
    std::string terminal;
    std::string rowId;
  };
  // What a wait carries from its arming: it reads nothing else of the ring.
  struct PaneWait {
    pid_t app = 0;
    std::int64_t gen = 0;
    int attempt = 0;
    std::int32_t target = 0;
    RingLook look;
    bool strictToken = true;
    double armedAt = kDistantPast;
  };
  struct WindowWait {
    pid_t app = 0;
    std::optional<std::uint32_t> windowId;
    std::string terminal;
    std::int64_t gen = 0;
    int attempt = 0;
    RingLook look;
  };
  // A target a wait found, in accessibility coordinates.
  struct Found {
    ScreenRect axRect;
    pid_t app = 0;
    std::int32_t target = 0;
    bool isPane = true;
    bool strictToken = true;
    double armedAt = kDistantPast;
    std::uint32_t window = 0;  // a window ring's window, when its number is known
  };
  // What the follow loop carries from its presentation.
  struct Follow {
    pid_t app = 0;
    std::int32_t target = 0;
    RingLook look;
    std::int64_t gen = 0;
    bool isPane = true;
    bool strictToken = true;
    double armedAt = kDistantPast;
    std::uint32_t window = 0;
  };

  TerminalFocusRing(Services services, std::shared_ptr<RingDisplay> display,
                    std::shared_ptr<const RingWindows> windows);

  // Arming (RingArming.cpp), main thread.
  static Arming paneArming(const PaneRing& ring, bool strictToken, bool fromJump);
  void arm(const Arming& arming);
  bool armedWithin(std::int32_t target, double seconds) const;
  void emphasize(std::int32_t shellPid);

  // Listeners (RingListeners.cpp), main thread.
  void armDismissListeners();
  void dismissOnEvent(const Event& event);
  void reassertAnchor();
  void reassertBurst();
  void armAnchorReassert();

  // Waits (RingWaits.cpp), ring queue.
  std::optional<std::int64_t> currentGeneration() const;
  void poll(const PaneWait& wait);
  void pollWindow(const WindowWait& wait);
  void present(const Found& found, const RingLook& look, std::int64_t gen);
  void logInterruptPoll(const AXElement& app, const PaneWait& wait,
                        std::optional<std::int32_t> report);
  // Runs `work` on the ring queue after `delay` seconds, unless the ring is
  // gone by then.
  void queueOnRing(double delay, std::function<void(TerminalFocusRing&)> work);

  // Main thread, after a wait found its target (RingPresenting.cpp).
  void show(const ScreenRect& target, const RingLook& look);
  void armTimeout(const RingLook& look);
  RingPresentation presentation(const ScreenRect& ringRect, const RingLook& look) const;

  // The follow loop (RingFollow.cpp): ticks on the ring queue, changes on main.
  void track(const Follow& follow);
  void followTick(const Follow& follow);
  void move(std::int64_t gen, const ScreenRect& target);
  void applyCaptionFocus(bool paneFocused, pid_t app);
  void syncOneShotAlpha();

  // The always-on rings (AlwaysOnOverlays.cpp, AlwaysOnObservers.cpp), main thread.
  void installAlwaysOnObservers();
  void observeEditor();
  void refreshObservedWindow();
  void removeResizeObserver();
  void onEditorNotification(const std::string& notification);
  void onLayoutEvent();
  void restartSettle();
  void settleLayout();
  void kickRescan();
  void requestScan(const StatusMap& statusByPid);
  void applyDesired(const PaneMap& desired, const StatusMap& statusByPid);
  void placeOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status);
  void createOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status);
  void rebuildOverlayContent(std::int32_t pid);
  void removeOverlay(std::int32_t pid);
  void hideAllOverlays();
  void teardownAlwaysOn();
  bool alwaysOnEnabled() const;
  ScreenRect overlayRingRect(const ScreenRect& axRect) const;
  // The pane scan (AlwaysOnScan.cpp), ring queue.
  void rescanAlwaysOn(const StatusMap& statusByPid);
  void learnPulsedPane(std::int32_t pid, const StatusMap& statusByPid);

  // The system watch (RingSystemWatch.cpp).
  void ensureSystemWatch();
  void systemWatchTick();
  void applySystemScan(bool parked, bool offScreen);

  Services services_;
  std::shared_ptr<RingDisplay> display_;
  std::shared_ptr<SerialQueue> queue_;
  PaneLocator locator_;
  std::shared_ptr<const RingWindows> windows_;  // ring queue

  std::int64_t generation_ = 0;
  Armed armed_;
  Shown shown_;
  Subscription localMonitor_, globalMonitor_;
  Subscription anchorClickGlobal_, anchorClickLocal_;
  std::vector<Subscription> observers_;
  LoopHandle timeout_;
  LoopHandle systemWatch_;
  bool systemParked_ = false;

  // The always-on rings; main thread.
  std::map<std::int32_t, Overlay> overlays_;
  double lastAXScan_ = kDistantPast;
  StatusMap lastStatusByPid_;
  Subscription axObserver_;     // the editor's focused-window changes
  Subscription focusObserver_;  // the editor's keyboard-focus changes
  std::vector<Subscription> windowObservers_;  // the observed window's moves and resizes
  AXElement observedWindow_;
  pid_t observerPid_ = 0;
  LoopHandle layoutDebounce_;
  bool overlaysHidden_ = false;
  std::vector<Subscription> alwaysOnObservers_;
  std::int32_t pendingEmphasis_ = 0;
  double pendingEmphasisAt_ = kDistantPast;
  // Ring queue.
  std::optional<FocusObservation> lastFocusObservation_;
};

}  // namespace gp
