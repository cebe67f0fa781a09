#pragma once
// The focus ring service: what the program and the floors above see of the
// focus ring. It is made of one part per feature, all on the main thread but
// for the ring queue's work ("glimmerpod.focusring"):
//  - OneShotRing: the ring a jump, a click into a terminal or an interruption
//    arms, its waits, its follow loop and its live caption;
//  - AlwaysOnRings: a ring around every editor pane that hosts a watched
//    session, kept in step with the rows at every publish;
//  - PaneScanner: on the ring queue, which pane belongs to which shell;
//  - SystemWatch: hides the rings while another window shown full screen is in front
//    or the one-shot ring's window is off screen;
// and RingQueueState, everything the ring queue keeps between its tasks,
// each of whose methods checks that it runs there. The service owns them,
// the queue and the display, and passes each call to its part.
//
// The program's entry makes one instance and hands it to those who arm it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/focusring/AlwaysOnRings.h"
#include "app/focusring/OneShotRing.h"
#include "app/focusring/PaneScanner.h"
#include "app/focusring/RingDisplay.h"
#include "app/focusring/RingQueue.h"
#include "app/focusring/RingQueueState.h"
#include "app/focusring/RingServices.h"
#include "app/focusring/RingWindows.h"
#include "app/focusring/SystemWatch.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

struct SessionRow;

class TerminalFocusRing : public std::enable_shared_from_this<TerminalFocusRing> {
 public:
  static constexpr const char* kQueueLabel = "glimmerpod.focusring";
  using Services = FocusRingServices;
  using PaneRing = OneShotRing::PaneRing;
  using WindowRing = OneShotRing::WindowRing;
  using Armed = OneShotRing::Armed;
  using Shown = OneShotRing::Shown;
  using StatusMap = PaneScanner::StatusMap;
  using PaneMap = PaneScanner::PaneMap;
  using PaneScan = PaneScanner::Scan;
  using Overlay = AlwaysOnRings::Overlay;
  using FocusObservation = gp::FocusObservation;
  static constexpr const char* kDefaultEditorDesktopId = OneShotRing::kDefaultEditorDesktopId;
  static constexpr double kWinPad = OneShotRing::kWinPad;
  static constexpr double kTermWinPad = OneShotRing::kTermWinPad;
  static constexpr double kFollowPeriod = OneShotRing::kFollowPeriod;
  static constexpr double kWatchPeriod = SystemWatch::kWatchPeriod;
  static constexpr double kLayoutSettle = AlwaysOnRings::kLayoutSettle;

  // The services must outlive the ring. `windows` finds the windows of
  // window rings; none: through the accessibility tree.
  static std::shared_ptr<TerminalFocusRing> create(Services services, std::shared_ptr<RingDisplay> display,
                                                   std::shared_ptr<const RingWindows> windows = nullptr);
  ~TerminalFocusRing();
  TerminalFocusRing(const TerminalFocusRing&) = delete;
  TerminalFocusRing& operator=(const TerminalFocusRing&) = delete;

  // Readies the running editors' accessibility on the ring queue; returns at once.
  void prewarm();

  // The one-shot ring (see OneShotRing).
  void highlight(const PaneRing& ring, bool strictToken = true, bool fromJump = false) {
    oneShot_.highlight(ring, strictToken, fromJump);
  }
  void highlightWindow(const WindowRing& ring) { oneShot_.highlightWindow(ring); }
  void armJump(std::int32_t target) { oneShot_.armJump(target); }
  void flashFocused(const PaneRing& ring) { oneShot_.flashFocused(ring); }
  void flashInterrupted(const PaneRing& ring) { oneShot_.flashInterrupted(ring); }
  void dismissIfTarget(std::int32_t shellPid) { oneShot_.dismissIfTarget(shellPid); }
  void dismiss() { oneShot_.dismiss(); }
  // At the program's end, the main loop stopped for good: takes the ring
  // away and ends the ring queue, letting go a step that waits for the main
  // thread. Nothing runs on the queue after this.
  void stopWork() {
    oneShot_.dismiss();
    queue_.close();
  }
  void refreshLiveCaption(const std::vector<SessionRow>& rows) { oneShot_.refreshLiveCaption(rows); }

  // The always-on rings (see AlwaysOnRings).
  void updateAlwaysOn(const std::vector<SessionRow>& rows) { alwaysOn_.update(rows); }
  static StatusMap statusMap(const std::vector<SessionRow>& rows) { return AlwaysOnRings::statusMap(rows); }
  // Ring queue only: the pane scan the always-on rings run.
  PaneScan scanPanes(const StatusMap& statusByPid) { return scanner_.scan(statusByPid); }

  // State, for the display and the tests -------------------------------------
  const std::map<std::int32_t, Overlay>& overlays() const { return alwaysOn_.overlays(); }
  bool overlaysHidden() const { return alwaysOn_.hidden(); }
  std::int32_t pendingEmphasis() const { return alwaysOn_.pendingEmphasis(); }
  pid_t observedEditor() const { return alwaysOn_.observedEditor(); }
  bool observingWindow() const { return alwaysOn_.observingWindow(); }
  bool alwaysOnObserving() const { return alwaysOn_.observing(); }
  bool alwaysOnFollowing() const { return alwaysOn_.following(); }
  bool alwaysOnWatchingWindowList() const { return alwaysOn_.watchingWindowList(); }
  std::int64_t generation() const { return oneShot_.generation(); }
  const Armed& armed() const { return oneShot_.armed(); }
  const Shown& shown() const { return oneShot_.shown(); }
  bool isShown() const { return oneShot_.isShown(); }
  bool listening() const { return oneShot_.listening(); }
  bool reorderingOnClicks() const { return oneShot_.reorderingOnClicks(); }
  bool timeoutArmed() const { return oneShot_.timeoutArmed(); }
  // Another window shown full screen is in front; the system watch runs.
  bool systemParked() const { return watch_.parked(); }
  bool watchingSystem() const { return watch_.running(); }
  SerialQueue& queue() { return queue_.queue(); }
  // Ring queue only.
  RingQueueState& queueState() { return state_; }

 private:
  TerminalFocusRing(Services services, std::shared_ptr<RingDisplay> display,
                    std::shared_ptr<const RingWindows> windows);
  // A system watch's scan, on the main thread: the always-on rings follow the
  // parking, the one-shot ring the parking and its window's absence.
  void applySystemScan(const SystemScan& scan);

  Services services_;
  std::shared_ptr<RingDisplay> display_;
  RingQueue queue_;
  RingQueueState state_;
  PaneScanner scanner_;
  SystemWatch watch_;
  AlwaysOnRings alwaysOn_;
  OneShotRing oneShot_;
  WeakPtrFactory<TerminalFocusRing> weak_{this};  // main-thread callbacks (see RingQueue.h); last: dies first
};

}  // namespace gp
