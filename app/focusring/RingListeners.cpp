// What takes a ring without caption away (a key, a click on it, another
// application), and what keeps a shown ring directly above its window.
#include "app/focusring/OneShotRing.h"

#include "platform/foundation/MainLoop.h"
#include "platform/system/Screens.h"
#include "platform/system/Workspace.h"
#include "platform/ui/EventMonitors.h"

namespace gp {

namespace {
constexpr EventMask kDismissEvents = maskOf({EventType::LeftMouseDown, EventType::KeyDown});
constexpr EventMask kReorderEvents = maskOf({EventType::LeftMouseDown, EventType::RightMouseDown});
// A click may re-order windows late; the ring is put back above its window
// at these delays after it.
constexpr double kBurstDelays[] = {0, 0.04, 0.10, 0.18};
}  // namespace

void OneShotRing::armDismissListeners() {
  // A ring with a caption goes only by its timeout, its close button, a new
  // arming, the live caption or the follow loop.
  if (armed_.drawsCaption) return;
  localMonitor_ = services_.monitors.addLocalMonitor(
      kDismissEvents, [weak = weak_.weakPtr()](const Event& e) -> std::optional<Event> {
        if (weak) weak->dismissOnEvent(e);
        return e;
      });
  globalMonitor_ = services_.monitors.addGlobalMonitor(
      kDismissEvents, weak_.bind([](OneShotRing& ring, const Event& e) { ring.dismissOnEvent(e); }));
  observers_.push_back(services_.workspace.observe(
      WorkspaceNotification::Kind::DidActivateApplication,
      weak_.bind([](OneShotRing& ring, const WorkspaceNotification& n) {
        const std::string id = n.application ? n.application->desktopId : std::string();
        if (!id.empty() && (id == ring.services_.ownDesktopId || id == ring.armed_.appDesktopId)) {
          return;
        }
        ring.dismiss();
      })));
}

void OneShotRing::dismissOnEvent(const Event& e) {
  if (e.type == EventType::KeyDown) {
    dismiss();
    return;
  }
  // A click dismisses only on the ring itself; the pointer is where it happened.
  if (shown_.ringRect && shown_.ringRect->contains(services_.screens.pointerLocation())) {
    dismiss();
  }
}

void OneShotRing::reassertAnchor() {
  if (shown_.anchorWindowNumber > 0 && display_.isShown()) {
    display_.orderAbove(shown_.anchorWindowNumber);
  }
}

void OneShotRing::reassertBurst() {
  if (shown_.anchorWindowNumber == 0 || !display_.isShown()) return;
  for (double delay : kBurstDelays) {
    services_.loop.after(delay, weak_.bind([](OneShotRing& ring) { ring.reassertAnchor(); }));
  }
}

void OneShotRing::armAnchorReassert() {
  anchorClickGlobal_ = services_.monitors.addGlobalMonitor(
      kReorderEvents, weak_.bind([](OneShotRing& ring, const Event&) { ring.reassertBurst(); }));
  anchorClickLocal_ = services_.monitors.addLocalMonitor(
      kReorderEvents, [weak = weak_.weakPtr()](const Event& e) -> std::optional<Event> {
        if (weak) weak->reassertBurst();
        return e;
      });
}

}  // namespace gp
