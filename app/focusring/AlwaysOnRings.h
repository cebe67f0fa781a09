#pragma once
// The always-on rings: one around every editor terminal pane that hosts a
// watched session, kept in step with the rows at every publish and placed
// where the pane scan found the panes. While they are on they watch the
// activation of applications and Space changes, the front editor's keyboard
// focus and its focused window, whose moves and resizes hide the rings until
// the layout settles. While they show over the front editor, the panes'
// boxes are read again as soon as the window list changes (the editor's
// window moved or resized) and a few times a second besides, since the
// editor announces no change of its layout: a pane that moved, changed size
// or went is followed within a poll. A one-shot arming of a pane pulses its always-on ring
// instead of drawing a ring of its own. Main thread; the scans run on the ring
// queue and hand their panes back by value.
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/focusring/PaneScanner.h"
#include "app/focusring/RingServices.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Color.h"
#include "platform/system/AXElement.h"
#include "platform/system/Subscription.h"

namespace gp {

class RingDisplay;
class RingQueue;
class SystemWatch;
struct SessionRow;

class AlwaysOnRings {
 public:
  using StatusMap = PaneScanner::StatusMap;
  using PaneMap = PaneScanner::PaneMap;
  // One always-on ring, as last placed.
  struct Overlay {
    SessionStatus status = SessionStatus::working;  // what its content was built for
    ScreenRect axRect;    // the pane at the last placement, accessibility coordinates
    ScreenRect ringRect;  // the pane grown by the pads, screen coordinates
    DynamicColor accent;  // the accent its content was built with
  };
  static constexpr double kScanSpacing = 2.0;     // between scans a refresh asks for
  // After the last window event: long enough for a burst of them (a drag's
  // steps come every few milliseconds), short enough that a ring is back
  // well within half a second of the window's last move.
  static constexpr double kLayoutSettle = 0.12;
  static constexpr double kLearnFirst = 0.35;     // the first learning step after a pulse
  static constexpr double kLearnAgain = 1.0;      // the second learning step after a pulse
  static constexpr double kEmphasisExpiry = 8.0;  // a pulse waits this long for its ring
  static constexpr double kGeometrySlack = 0.5;   // points
  // The panes' boxes are read this often while the rings show over the
  // front editor, and more often for a while after one moved or the window
  // list changed (the editor may lay its panes out a moment after its
  // window's move reached us). The idle poll is what sees a split or a
  // panel resized, which nothing announces: with the settle, within half a
  // second.
  static constexpr double kFollowIdle = 0.25;
  static constexpr double kFollowMoving = 0.1;
  static constexpr double kFollowMovingFor = 1.0;
  static constexpr double kFollowAfterChangeFor = 0.3;

  // Everything given must outlive the rings.
  AlwaysOnRings(const FocusRingServices& services, RingDisplay& display, RingQueue& queue, PaneScanner& scanner,
                SystemWatch& watch);
  AlwaysOnRings(const AlwaysOnRings&) = delete;
  AlwaysOnRings& operator=(const AlwaysOnRings&) = delete;
  // Once, before the first publish: the owner's weak handle.
  void bind(std::weak_ptr<AlwaysOnRings> self) { self_ = std::move(self); }

  // Every publish, before the live caption: with highlights and the
  // always-on ring enabled, keeps a ring around the editor pane of every row
  // that has one, and takes away those of rows gone; else takes them all
  // away with their observers.
  void update(const std::vector<SessionRow>& rows);
  // The rows' shells and statuses (desktop rows and shells <= 0 left out; a
  // later row wins).
  static StatusMap statusMap(const std::vector<SessionRow>& rows);
  // A one-shot arming of this shell's pane: its ring is drawn again (its
  // animations start over), or as soon as a scan finds its pane.
  void emphasize(std::int32_t shellPid);
  // The system watch's parking changed: the shown rings follow it.
  void parkingChanged();
  // The editor window the rings surround panes of, while there are rings.
  std::vector<std::uint32_t> ringedWindows() const;

  bool empty() const { return overlays_.empty(); }
  const std::map<std::int32_t, Overlay>& overlays() const { return overlays_; }
  bool hidden() const { return overlaysHidden_; }
  std::int32_t pendingEmphasis() const { return pendingEmphasis_; }
  // The editor process and window whose changes the rings follow.
  pid_t observedEditor() const { return observerPid_; }
  bool observingWindow() const { return !windowObservers_.empty(); }
  bool observing() const { return !alwaysOnObservers_.empty(); }
  // The panes' boxes are being watched.
  bool following() const { return followTimer_.isValid() || followInFlight_; }
  // The window list's changes are listened to (only while following).
  bool watchingWindowList() const { return windowChanges_.isActive(); }

 private:
  // Observers (AlwaysOnObservers.cpp), and the layout's settling.
  void installObservers();
  void observeEditor();
  void refreshObservedWindow();
  void removeResizeObserver();
  void onEditorNotification(const std::string& notification);
  void onLayoutEvent();
  void restartSettle();
  // Following the panes (AlwaysOnFollow.cpp).
  bool shouldFollow() const;
  void ensureFollow();
  void stopFollowing();
  void windowListChanged();
  void followTick();
  void followed(bool moved);
  void noteEditorInFront(bool inFront);
  // Scans (AlwaysOnScan.cpp): asked on the main thread, run on the ring queue.
  void settleLayout();
  void kickRescan();
  void requestScan(const StatusMap& statusByPid);
  void queueScan(const StatusMap& statusByPid);
  // Ring queue: the scan, its result posted back.
  void rescan(const StatusMap& statusByPid);
  // Placement (AlwaysOnRings.cpp).
  void applyDesired(const PaneMap& desired, const StatusMap& statusByPid, std::uint32_t window);
  void placeOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status);
  void createOverlay(std::int32_t pid, const ScreenRect& axRect, SessionStatus status);
  void rebuildOverlayContent(std::int32_t pid);
  void removeOverlay(std::int32_t pid);
  void hideAllOverlays();
  void teardown();
  bool enabled() const;
  ScreenRect overlayRingRect(const ScreenRect& axRect) const;

  const FocusRingServices& services_;
  RingDisplay& display_;
  RingQueue& queue_;
  PaneScanner& scanner_;  // ring queue
  SystemWatch& watch_;
  std::weak_ptr<AlwaysOnRings> self_;

  std::map<std::int32_t, Overlay> overlays_;
  std::uint32_t ringedWindow_ = 0;  // the editor window of the panes last placed (0: not known)
  double lastAXScan_ = kRingDistantPast;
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
  double pendingEmphasisAt_ = kRingDistantPast;
  LoopHandle followTimer_;
  bool followInFlight_ = false;
  bool readAgain_ = false;      // the window list changed while a read was under way
  Subscription windowChanges_;  // the window list's changes, while following
  double lastMoveAt_ = kRingDistantPast;
  double lastWindowChangeAt_ = kRingDistantPast;
  bool editorInFront_ = false;
  WeakPtrFactory<AlwaysOnRings> weak_{this};  // main-thread callbacks (see RingQueue.h); last: dies first
};

}  // namespace gp
