#pragma once
// The one-shot ring: it draws the user's attention to one session's
// terminal. Armed by a jump, a click into a terminal or an interruption, it
// waits on the ring queue until the terminal pane inside an editor window (or
// the whole window of a terminal application or the desktop app) can be
// located, then has the display show a ring around it, kept directly above
// that window. While it shows, a follow loop on the ring queue moves it with
// its target every 0.2 s (a window the window list knows by its number is
// looked at only as the list tells changes, at most as often), and a caption that stays up for ever follows its
// session's row at every refresh. It goes at its timeout, on its close
// button, when its shell exits, or when it is dismissed. At most one exists:
// every arming first dismisses the current one.
//
// Threads. Every field is main-thread state, and every entry point runs
// there. The waits and the follow ticks (RingWaits.cpp, RingFollow.cpp) run
// on the ring queue: they read no field, reach the queue's own state through
// RingQueueState, take the generation through a synchronous hop to the main
// thread and get everything else (the arm time, the look, the target) with
// their work. The main thread never waits on the ring queue. Stale work is
// dropped by the generation, never cancelled: every dismissal and every
// arming increments it.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/focusring/RingCaption.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/RingLook.h"
#include "app/focusring/RingServices.h"
#include "app/settings/SessionStatus.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/AXElement.h"
#include "platform/system/ScreenGeometry.h"
#include "platform/system/Subscription.h"
#include "platform/system/WindowListFollower.h"

namespace gp {

class AlwaysOnRings;
class RingQueue;
class RingQueueState;
class SystemWatch;
struct Event;
struct SessionRow;

class OneShotRing {
 public:
  static constexpr const char* kDefaultEditorDesktopId = "code";  // EditorApp::vscode
  // Pads of a window ring: the desktop app's ring lies 5 points inside its
  // window; a terminal application's 4 points outside.
  static constexpr double kWinPad = -5.0;
  static constexpr double kTermWinPad = 4.0;
  // No flash for a target armed less than this ago, nor for any target within
  // the second limit after a jump.
  static constexpr double kRepeatQuiet = 8.0;
  static constexpr double kAfterJumpQuiet = 1.5;
  // The follow loop's period, and how often it looks for the anchor window again.
  static constexpr double kFollowPeriod = 0.2;
  static constexpr double kAnchorRefresh = 2.0;

  // A ring around an editor's terminal pane.
  struct PaneRing {
    pid_t editorPid = 0;
    std::int32_t shellPid = 0;  // the session's shell; 0 when the caller has none
    SessionStatus status = SessionStatus::needs;  // flashInterrupted always rings for "paused"
    std::string editorDesktopId = kDefaultEditorDesktopId;
    RingCaption caption;
    // Whether the ring and the caption may show (flashInterrupted: both).
    bool ringEligible = true;
    bool captionEligible = true;
    // The session row's id(): a caption that stays up follows that row and
    // goes with it. Empty: it follows the row of the shell pid.
    std::string rowId;
  };
  // A ring around a whole window (a terminal, the desktop app).
  struct WindowRing {
    pid_t appPid = 0;
    std::string desktopId;
    SessionStatus status = SessionStatus::needs;
    double pad = kWinPad;
    std::optional<std::uint32_t> windowId;  // none: the application's focused window
    // The session's terminal ("pts3"), for a desktop that finds a terminal's
    // window from the window list; empty for none.
    std::string terminal;
    RingCaption caption;
    bool ringEligible = true;
    bool captionEligible = true;
    std::string rowId;  // as for a pane ring; empty: no row to follow
  };

  // What the last arming said; it survives dismissal until the next arming.
  struct Armed {
    std::int32_t target = 0;  // the ringed shell; 0 for a window ring
    double at = kRingDistantPast;  // seconds since 1970; also set by armJump and emphasis
    bool byJump = false;
    RingCaption caption;
    SessionStatus status = SessionStatus::needs;
    bool ringEligible = true;  // for the live caption: whether it may draw a ring again
    bool drawsRing = true;
    bool drawsCaption = false;
    std::string appDesktopId = kDefaultEditorDesktopId;  // activating it keeps the ring
    double padX = kRingPanePadX, padY = kRingPanePadY;
    std::string rowId;
  };
  // The ring on screen; meaningful only while the display shows one.
  struct Shown {
    double at = kRingDistantPast;        // wall time
    std::optional<ScreenRect> ringRect;  // screen coordinates
    std::uint32_t anchorWindowNumber = 0;
    double anchorResolvedAt = kRingDistantPast;
    RingLook look;  // what the panel draws now
    SessionStatus status = SessionStatus::needs;
    // A caption that stays up is hidden while its pane is not focused.
    bool captionParked = false;
    int unfocusedTicks = 0;
    // The anchor window is not on screen (the system watch).
    bool targetOffScreen = false;
  };

  // Everything given must outlive the ring; `state` is touched on the ring
  // queue only.
  OneShotRing(const FocusRingServices& services, RingDisplay& display, RingQueue& queue, RingQueueState& state,
              AlwaysOnRings& alwaysOn, SystemWatch& watch);
  ~OneShotRing();
  OneShotRing(const OneShotRing&) = delete;
  OneShotRing& operator=(const OneShotRing&) = delete;
  // Once, before the first arming: the owner's weak handle.
  void bind(std::weak_ptr<OneShotRing> self) { self_ = std::move(self); }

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
  // Takes the ring away and makes every pending wait stale.
  void dismiss();
  // After every refresh: a shown caption that stays up for ever follows its
  // session's row (status, look, texts, badge) and goes when the row does.
  void refreshLiveCaption(const std::vector<SessionRow>& rows);
  // The system watch read the window list: the anchor window's absence.
  void applySystemScan(bool offScreen);

  std::int64_t generation() const { return generation_; }
  const Armed& armed() const { return armed_; }
  const Shown& shown() const { return shown_; }
  bool isShown() const;
  // Dismiss listeners (key, click, application switch) are installed.
  bool listening() const { return !observers_.empty(); }
  // The re-ordering click monitors are installed.
  bool reorderingOnClicks() const { return anchorClickGlobal_.isActive(); }
  // The shown ring's timeout is armed.
  bool timeoutArmed() const { return timeout_.isValid(); }

 private:
  // A one-shot arming, as every entry point hands it to arm().
  struct Arming {
    enum class Kind { Pane, Window };
    Kind kind = Kind::Pane;
    pid_t appPid = 0;
    std::int32_t target = 0;
    SessionStatus status = SessionStatus::needs;
    std::string desktopId;
    bool strictToken = true;
    bool fromJump = false;
    RingCaption caption;
    bool ringEligible = true;
    bool captionEligible = true;
    double padX = kRingPanePadX, padY = kRingPanePadY;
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
    double armedAt = kRingDistantPast;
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
    double armedAt = kRingDistantPast;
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
    double armedAt = kRingDistantPast;
    std::uint32_t window = 0;
    // Ticks come from the window list's changes, not from a timer.
    bool byListChanges = false;
  };

  // Arming (RingArming.cpp), main thread.
  static Arming paneArming(const PaneRing& ring, bool strictToken, bool fromJump);
  void arm(const Arming& arming);
  bool armedWithin(std::int32_t target, double seconds) const;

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
  // The pane wait's window ring: the editor's window, found as window rings' are.
  // `treeReadable`: whether the editor showed a tree (when not, the log says
  // why, once a run).
  void presentWindow(const PaneWait& wait, bool treeReadable);
  void present(const Found& found, const RingLook& look, std::int64_t gen);
  void logInterruptPoll(const AXElement& app, const PaneWait& wait, std::optional<std::int32_t> report);
  // Runs `work` on the ring queue after `delay` seconds, unless the ring is
  // gone by then.
  void queueOnRing(double delay, std::function<void(OneShotRing&)> work);

  // Main thread, after a wait found its target (RingPresenting.cpp).
  void show(const ScreenRect& target, const RingLook& look);
  void armTimeout(const RingLook& look);
  RingPresentation presentation(const ScreenRect& ringRect, const RingLook& look) const;

  // The follow loop (RingFollow.cpp): ticks on the ring queue, changes on main.
  void track(const Follow& follow);
  // Main thread: a tick each time the window list or the front application
  // changes, at most every kFollowPeriod (every kFollowPeriod where the list
  // tells no changes), and one now.
  void followListChanges(const Follow& follow);
  void followTick(const Follow& follow);
  void move(std::int64_t gen, const ScreenRect& target);
  void applyCaptionFocus(bool paneFocused, pid_t app);
  void syncOneShotAlpha();

  const FocusRingServices& services_;
  RingDisplay& display_;
  RingQueue& queue_;
  RingQueueState& state_;  // ring queue
  AlwaysOnRings& alwaysOn_;
  SystemWatch& watch_;
  std::weak_ptr<OneShotRing> self_;

  std::int64_t generation_ = 0;
  Armed armed_;
  Shown shown_;
  Subscription localMonitor_, globalMonitor_;
  Subscription anchorClickGlobal_, anchorClickLocal_;
  std::vector<Subscription> observers_;
  LoopHandle timeout_;
  std::optional<WindowListFollower> listFollow_;  // a window ring followed by the list's changes
  Subscription activations_;                      // and by the front application's
  WeakPtrFactory<OneShotRing> weak_{this};  // main-thread callbacks (see RingQueue.h); last: dies first
};

}  // namespace gp
