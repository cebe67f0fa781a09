/*
 * Draws the button's fill and border on its own layer, with the icon as a subview on top. A hover
 * change sets a one-time flag and requests a display, and the display then fades to the new
 * colours. Displays for other reasons find the flag clear and set the colours directly, so a theme
 * change doesn't fade.
 */
#include "app/widgets/GlassButton.h"

#include "app/settings/Theme.h"
#include "app/widgets/LayerWriter.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TrackingArea.h"

namespace gp {

GlassButton::GlassButton(WidgetContext& ctx, const std::string& symbol, Control::Action action)
    : ctx_(ctx), icon_(std::make_shared<SymbolView>(symbol, 13, FontWeight::Semibold, colors::kSecondaryLabel)) {
  setAction(std::move(action));
  // The button's own border and title are turned off, leaving the look to the layer and the icon
  // view.
  setBordered(false);
  setButtonStyle(ButtonStyle::RegularSquare);
  setImagePosition(ImagePosition::ImageOnly);
  setTitle("");
  layer()->cornerRadius = 9;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  icon_->layer()->name = "icon";
  addSubview(icon_);
  setFrameSize({kSize, kSize});
  // Added once, because the area follows the visible rect when the button is resized.
  addTrackingArea(std::make_shared<TrackingArea>(
      bounds(), tracking::kMouseEnteredAndExited | tracking::kActiveAlways | tracking::kInVisibleRect));
}

void GlassButton::updateLayer() {
  Button::updateLayer();
  const AppSettings& s = ctx_.settings();
  const Color fill = resolve(hovering_ ? Theme::cardFillHover(s) : Theme::cardFill(s));
  const Color border = resolve(hovering_ ? Theme::hairlineHover(s) : Theme::hairline(s));
  if (animateNext_) {
    // Cleared before the colours are written, so one hover change fades one display only.
    animateNext_ = false;
    LayerWriter writer(ctx_.transactions(), kHoverDuration);
    writer.set(layer(), keypath::kBackgroundColor, fill);
    writer.set(layer(), keypath::kBorderColor, border);
  } else {
    LayerWriter writer;
    writer.set(layer(), keypath::kBackgroundColor, fill);
    writer.set(layer(), keypath::kBorderColor, border);
  }
}

void GlassButton::layout() {
  Button::layout();
  const Size size = bounds().size;
  // At the 30-point size this leaves (30 - 16) / 2 = 7 points on each side of the icon.
  icon_->setFrame(Rect::make((size.width - kIcon) / 2, (size.height - kIcon) / 2, kIcon, kIcon));
}

void GlassButton::setHovering(bool on) {
  hovering_ = on;
  // Must be set before the display runs, since that is where it is read.
  animateNext_ = true;
  icon_->setTint(on ? colors::kLabel : colors::kSecondaryLabel);
  setNeedsDisplay();
}

void GlassButton::mouseEntered(const Event&) { setHovering(true); }
void GlassButton::mouseExited(const Event&) { setHovering(false); }

}  // namespace gp
