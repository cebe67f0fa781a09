#include "app/widgets/GlassButton.h"

#include "app/settings/Theme.h"
#include "app/widgets/LayerWriter.h"
#include "platform/graphics/SymbolCatalog.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

GlassButton::GlassButton(WidgetContext& ctx, const std::string& symbol, Control::Action action)
    : ctx_(ctx), symbol_(symbol), known_(SymbolCatalog::standard().contains(symbol)),
      iconLayer_(Layer::create()), iconColor_(colors::kSecondaryLabel) {
  setNeedsLayout();
  setAction(std::move(action));
  setBordered(false);
  setBezelStyle(BezelStyle::RegularSquare);
  setImagePosition(ImagePosition::ImageOnly);
  setTitle("");
  layer()->cornerRadius = 9;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  applyGlass(false);
  iconLayer_->name = "icon";
  iconLayer_->contentsGravity = ContentsGravity::ResizeAspect;
  layer()->addSublayer(iconLayer_);
  tintIcon();
  setFrameSize({kSize, kSize});
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
}

void GlassButton::applyGlass(bool animated) {
  const AppSettings& s = ctx_.settings();
  const Color fill = resolve(hovering_ ? Theme::cardFillHover(s) : Theme::cardFill(s));
  const Color border = resolve(hovering_ ? Theme::hairlineHover(s) : Theme::hairline(s));
  if (animated) {
    LayerWriter writer(ctx_.transactions(), kHoverDuration);
    writer.set(layer(), "backgroundColor", fill);
    writer.set(layer(), "borderColor", border);
  } else {
    LayerWriter writer;
    writer.set(layer(), "backgroundColor", fill);
    writer.set(layer(), "borderColor", border);
  }
}

void GlassButton::tintIcon() {
  if (!known_) return;
  const double scale = backingScale();
  auto image = SymbolCatalog::standard().image(symbol_, {13, FontWeight::Semibold}, scale, resolve(iconColor_));
  if (!image) return;
  iconLayer_->contents = std::make_shared<const Image>(std::move(*image));
  iconLayer_->contentsScale = scale;
}

void GlassButton::layout() {
  Button::layout();
  const Size size = bounds().size;
  iconLayer_->setFrame(Rect::make((size.width - kIcon) / 2, (size.height - kIcon) / 2, kIcon, kIcon));
}

void GlassButton::setHovering(bool on) {
  hovering_ = on;
  applyGlass(true);
  iconColor_ = on ? colors::kLabel : colors::kSecondaryLabel;
  tintIcon();
}

void GlassButton::mouseEntered(const Event&) { setHovering(true); }
void GlassButton::mouseExited(const Event&) { setHovering(false); }

void GlassButton::viewDidChangeEffectiveAppearance() {
  Button::viewDidChangeEffectiveAppearance();
  applyGlass(false);
  tintIcon();
}

void GlassButton::viewDidMoveToHost() {
  Button::viewDidMoveToHost();
  if (host() && iconLayer_->contentsScale != backingScale()) tintIcon();
}

}  // namespace gp
