/*
 * Paints a frosted surface as a vertical two-colour gradient in a sublayer at index 0. Each setter
 * stores its value and calls refresh(), which takes the top colour from fillColor() and derives
 * the bottom one from it. Colours are therefore pushed when a property changes, while layout()
 * deals only with geometry: the frame, the corner radius and the size of the mask.
 */
#include "platform/ui/VisualEffectView.h"

#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
// The tint of each material: grey level and opacity, light then dark.
struct Tint {
  double lightGrey, lightAlpha, darkGrey, darkAlpha;
};

Tint tintFor(VisualEffectMaterial m) {
  switch (m) {
    case VisualEffectMaterial::Menu:
    case VisualEffectMaterial::Popover: return {0.97, 0.82, 0.16, 0.82};
    case VisualEffectMaterial::Sidebar: return {0.93, 0.80, 0.18, 0.80};
    case VisualEffectMaterial::Titlebar:
    case VisualEffectMaterial::HeaderView: return {0.96, 0.85, 0.20, 0.85};
    case VisualEffectMaterial::Sheet:
    case VisualEffectMaterial::WindowBackground:
    case VisualEffectMaterial::ContentBackground:
    case VisualEffectMaterial::UnderWindowBackground: return {0.93, 0.90, 0.17, 0.90};
    // Semantic since the materials follow the appearance: light in light.
    case VisualEffectMaterial::HUDWindow: return {0.94, 0.86, 0.12, 0.86};
    case VisualEffectMaterial::ToolTip: return {0.98, 0.95, 0.25, 0.95};
    case VisualEffectMaterial::Selection: return {0, 0, 0, 0};  // the accent instead
  }
  // Reached only for a value outside the enumerators; it gets the menu and popover tint.
  return {0.97, 0.82, 0.16, 0.82};
}
}  // namespace

VisualEffectView::VisualEffectView() : frost_(GradientLayer::create()) {
  frost_->name = "frost";
  layer()->insertSublayer(frost_, 0);
  refresh();
}

void VisualEffectView::setMaterial(VisualEffectMaterial m) {
  material_ = m;
  refresh();
}
void VisualEffectView::setBlendingMode(VisualEffectBlending b) {
  blending_ = b;
  refresh();
}
void VisualEffectView::setState(VisualEffectState s) {
  state_ = s;
  refresh();
}

void VisualEffectView::setMaskImage(std::shared_ptr<const Image> image) {
  maskImage_ = std::move(image);
  if (!maskImage_) {
    layer()->setMask(nullptr);
  } else {
    auto mask = Layer::create();
    mask->contents = maskImage_;
    mask->contentsScale = maskImage_->scale();
    // Sized for the current bounds; layout() keeps the mask in step when they change.
    mask->setFrame(bounds());
    layer()->setMask(mask);
  }
}

bool VisualEffectView::isActive() const {
  switch (state_) {
    case VisualEffectState::Active: return true;
    case VisualEffectState::Inactive: return false;
    // A view that is in no host yet counts as active.
    case VisualEffectState::FollowsWindowActiveState: return !host() || host()->isKey();
  }
  return true;
}

Color VisualEffectView::fillColor() const {
  bool dark = isDark(effectiveAppearance());
  // Returns before the tint table is read, so blending mode and active state do not alter a
  // selection.
  if (material_ == VisualEffectMaterial::Selection) {
    Color accent = resolve(colors::kControlAccent);
    return accent.withAlpha(0.6);
  }
  Tint t = tintFor(material_);
  double grey = dark ? t.darkGrey : t.lightGrey, alpha = dark ? t.darkAlpha : t.lightAlpha;
  // Behind the window more of the desktop shows; within it, less.
  if (blending_ == VisualEffectBlending::WithinWindow) alpha = std::min(1.0, alpha + 0.05);
  // Inactive grey moves towards the middle from either end. A light popover behind the window goes
  // from grey 0.97, alpha 0.82 to 0.95 and 0.94. A window background within the window would reach
  // 0.90 + 0.05 + 0.12 = 1.07, hence the clamp.
  if (!isActive()) {
    alpha = std::min(1.0, alpha + 0.12);
    grey = dark ? grey + 0.03 : grey - 0.02;
  }
  return Color::white(grey, alpha);
}

void VisualEffectView::refresh() {
  Color top = fillColor();
  // A faint fall-off from top to bottom reads as frosted rather than flat.
  Color bottom = Color::white(top.r * (isDark(effectiveAppearance()) ? 0.92 : 0.985), std::min(1.0, top.a + 0.03));
  // The bottom colour above is a grey built from the red channel alone, which would lose the
  // accent's hue, so a selection is filled flat.
  if (material_ == VisualEffectMaterial::Selection) bottom = top;
  frost_->colors = {top, bottom};
  frost_->locations = {0, 1};
  frost_->startPoint = {0.5, 1};
  frost_->endPoint = {0.5, 0};
}

void VisualEffectView::layout() {
  View::layout();
  frost_->setFrame(bounds());
  // The frost is a separate layer, so the view's own corner radius has to be copied to it; a new
  // radius shows after the next layout.
  frost_->cornerRadius = layer()->cornerRadius;
  if (layer()->mask()) layer()->mask()->setFrame(bounds());
}

}  // namespace gp
