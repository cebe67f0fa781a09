#include "app/widgets/StatusDot.h"

#include "app/settings/ColorFunctions.h"
#include "app/settings/ColorHex.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"

namespace gp {

StatusDot::StatusDot(WidgetContext& ctx, double diameter, bool compact)
    : View(Rect::make(0, 0, diameter, diameter)), ctx_(ctx), diameter_(diameter), compact_(compact),
      layers_(layer()) {
  setNeedsLayout();
  // The token removes the observer when the dot goes, so `this` never dangles.
  paletteObserver_ = ctx_.settings().notificationCenter().observe(
      std::string(AppSettings::didChange), [this](const Notification&) { rebuildForAccent(); });
}

bool StatusDot::loops(const std::string& status) {
  return status == "working" || status == "needs" || status == "checking";
}

void StatusDot::apply(const std::string& status, const std::optional<std::string>& key) {
  if (key) {
    DotEntrances::Decision d = ctx_.entrances().record(*key, status, ctx_.mediaNow());
    if (d.entrance == DotEntrance::pop) pendingPop_ = true;
    if (d.entrance == DotEntrance::intro) pendingIntro_ = true;
  }
  const bool restart = loops(status) && builtStatus_ == status && !motionAlive();
  if (status == status_ && !pendingPop_ && !pendingIntro_ && !restart) return;
  status_ = status;
  if (bounds().size.width > 0) {
    buildDecor();
  } else {
    builtStatus_.reset();
    setNeedsLayout();
  }
}

void StatusDot::layout() {
  View::layout();
  layers_.layout(bounds().size);
  if (bounds().size.width > 0 &&
      (!builtStatus_ || *builtStatus_ != status_ || builtSize_ != bounds().size)) {
    buildDecor();
  }
}

void StatusDot::viewDidMoveToHost() {
  View::viewDidMoveToHost();
  if (host() && builtStatus_ == status_ && loops(status_) && !motionAlive()) buildDecor();
}

void StatusDot::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  // Theme colours and the glossy look differ per appearance.
  if (builtStatus_ && bounds().size.width > 0) buildDecor();
}

std::string StatusDot::accentHex() const {
  return hexString(Status::accent(status_, ctx_.settings()).resolve(effectiveAppearance()));
}

void StatusDot::rebuildForAccent() {
  if (!builtStatus_ || builtAccent_ == accentHex()) return;
  if (bounds().size.width > 0) {
    buildDecor();
  } else {
    builtStatus_.reset();
    setNeedsLayout();
  }
}

bool StatusDot::motionAlive() const { return layers_.motionAlive(ctx_.mediaNow()); }

void StatusDot::buildDecor() {
  const AppSettings& s = ctx_.settings();
  const Appearance a = effectiveAppearance();
  builtStatus_ = status_;
  builtSize_ = bounds().size;
  DotMotion motion{pendingPop_, pendingIntro_, ctx_.mediaNow(), ctx_.motion().epoch()};
  pendingPop_ = pendingIntro_ = false;
  const Color accent = Status::accent(status_, s).resolve(a);
  builtAccent_ = hexString(accent);
  DotLook look;
  look.status = status_;
  look.compact = compact_;
  look.accent = accent;
  look.needsAccent = Status::accent("needs", s).resolve(a);
  look.glossy = !compact_ && Theme::shadow(a, s).has_value();
  look.sphereTop = themeBlended(Color::white(1), 0.72, accent);
  layers_.build(builtSize_, look, motion);
  ++builds_;
}

}  // namespace gp
