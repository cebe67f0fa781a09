#pragma once
// The focus ring service: it draws the user's attention to one session's
// terminal. Armed by a jump, a click into a terminal or an interruption, it
// waits on its own serial queue ("glimmerpod.focusring") until the terminal
// pane inside an editor window (or the whole window of a terminal
// application or the desktop app) can be located, then has its display show
// a one-shot ring around it, kept directly above that window, until it is
// dismissed. At most one one-shot ring exists: every arming first dismisses
// the current one.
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
#include <memory>
#include <optional>
#include <string>

#include "app/settings/SessionStatus.h"
#include <vector>

#include "app/core/model/BadgeMode.h"
#include "app/focusring/PaneLocator.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/RingLook.h"
#include "platform/system/ScreenGeometry.h"
#include "platform/system/Subscription.h"

namespace gp {

class Accessibility;
class AppSettings;
class EventMonitors;
class MainLoop;
class QueueFactory;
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
  };
  // A ring around a whole window (Terminal, iTerm, the desktop app).
  struct WindowRing {
    pid_t appPid = 0;
    std::string bundleId;
    SessionStatus status = SessionStatus::needs;
    double pad = kWinPad;
    std::optional<std::uint32_t> windowId;  // none: the application's focused window
    std::string project;
    std::string task;
    std::optional<BadgeMode> icon;
    bool ringEligible = true;
    bool captionEligible = true;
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
  };
  // The ring on screen; meaningful only while the display shows one.
  struct Shown {
    double at = kDistantPast;
    std::optional<ScreenRect> ringRect;  // screen coordinates
    std::uint32_t anchorWindowNumber = 0;
    double anchorResolvedAt = kDistantPast;
  };

  // The services must outlive the ring.
  static std::shared_ptr<TerminalFocusRing> create(Services services,
                                                   std::shared_ptr<RingDisplay> display);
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

  // State, for the display and the tests -------------------------------------
  std::int64_t generation() const { return generation_; }
  const Armed& armed() const { return armed_; }
  const Shown& shown() const { return shown_; }
  bool isShown() const { return display_->isShown(); }
  // Dismiss listeners (key, click, application switch) are installed.
  bool listening() const { return !observers_.empty(); }
  // The re-ordering click monitors are installed.
  bool reorderingOnClicks() const { return anchorClickGlobal_.isActive(); }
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
  };

  TerminalFocusRing(Services services, std::shared_ptr<RingDisplay> display);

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

  // Main thread, after a wait found its target.
  void show(const ScreenRect& target, const RingLook& look);

  Services services_;
  std::shared_ptr<RingDisplay> display_;
  std::shared_ptr<SerialQueue> queue_;
  PaneLocator locator_;

  std::int64_t generation_ = 0;
  Armed armed_;
  Shown shown_;
  Subscription localMonitor_, globalMonitor_;
  Subscription anchorClickGlobal_, anchorClickLocal_;
  std::vector<Subscription> observers_;
};

}  // namespace gp
