/*
 * Keeps a dot's layers in step with its status while rebuilding them as rarely as it can. apply
 * stores the status and any entrance and asks for a display; updateLayer compares what it would
 * draw with built_ and hands a difference to layers_. The pending flags carry an entrance from one
 * to the other until a build uses it up.
 */
#include "app/widgets/StatusDot.h"

#include "app/settings/ColorFunctions.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"

namespace gp {

StatusDot::StatusDot(WidgetContext& ctx, double diameter, bool compact)
    : View(Rect::make(0, 0, diameter, diameter)), ctx_(ctx), diameter_(diameter), compact_(compact),
      layers_(layer()) {
  // A user colour may change the accent; the display compares and rebuilds
  // only when it did. The token removes the observer when the dot goes.
  paletteObserver_ = ctx_.settings().notificationCenter().observe(
      std::string(AppSettings::didChange), [this](const Notification&) { setNeedsDisplay(); });
}

// Only for these statuses do missing animations force a rebuild; the others may rightly have none.
bool StatusDot::loops(SessionStatus status) {
  return status == SessionStatus::working || status == SessionStatus::needs ||
         status == SessionStatus::checking;
}

void StatusDot::apply(SessionStatus status, const std::optional<std::string>& key) {
  if (key) {
    // Runs ahead of the early return below, so the shared record is told of each keyed status,
    // even a repeated one.
    DotEntrances::Decision d = ctx_.entrances().record(*key, status, ctx_.mediaNow());
    if (d.entrance == DotEntrance::pop) pendingPop_ = true;
    if (d.entrance == DotEntrance::intro) pendingIntro_ = true;
  }
  const bool motionLost = loops(status) && built_ && built_->status == status &&
                          !layers_.motionAlive(ctx_.mediaNow());
  if (status == status_ && !pendingPop_ && !pendingIntro_ && !motionLost) return;
  status_ = status;
  setNeedsDisplay();
}

DotLook StatusDot::lookNow() const {
  const AppSettings& s = ctx_.settings();
  const Appearance a = effectiveAppearance();
  DotLook look;
  look.status = status_;
  look.compact = compact_;
  look.accent = Status::accent(status_, s).resolve(a);
  look.needsAccent = Status::accent(SessionStatus::needs, s).resolve(a);
  look.glossy = !compact_ && Theme::shadow(a, s).has_value();
  look.sphereTop = themeBlended(Color::white(1), 0.72, look.accent);
  return look;
}

void StatusDot::updateLayer() {
  const Size size = bounds().size;
  layers_.layout(size);
  // Leaves before the pending flags are cleared, so an entrance that arrives while the dot has no
  // width plays in the first real build.
  if (!(size.width > 0)) return;
  const Built now{status_, size, lookNow()};
  const bool motionLost = loops(status_) && !layers_.motionAlive(ctx_.mediaNow());
  if (built_ == now && !pendingPop_ && !pendingIntro_ && !motionLost) return;
  built_ = now;
  // The flags are copied into the motion before they are cleared, so each entrance plays in one
  // build only.
  DotMotion motion{pendingPop_, pendingIntro_, ctx_.mediaNow(), ctx_.motion().epoch()};
  pendingPop_ = pendingIntro_ = false;
  layers_.build(size, now.look, motion);
}

}  // namespace gp
