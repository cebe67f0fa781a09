/*
 * Keeps a base font and a dynamic colour beside the plain font and colour that the text layer
 * draws with. A new style writes both pairs, a change of appearance resolves the stored colour
 * again, and a lift works from the base size, so repeated lifts don't multiply.
 */
#include "app/widgets/CrispTextLayer.h"

#include "app/widgets/AnimationHelpers.h"
#include "platform/graphics/AnimationKeyPaths.h"
#include "platform/ui/SystemColors.h"

namespace gp {

CrispTextLayer::CrispTextLayer() : textColor_(colors::kLabel) {
  wrapped = false;
  truncationMode = TruncationMode::Tail;
  alignment = TextAlignment::Left;
  contentsScale = 2;
  font = baseFont;
  // No appearance is known yet, so the light variant serves until a style or a display resolves
  // the colour.
  foregroundColor = textColor_.light;
}

CrispTextLayer::CrispTextLayer(const CrispTextLayer& other, CopyTag)
    : TextLayer(other, CopyTag{}), textColor_(colors::kLabel) {}

std::shared_ptr<CrispTextLayer> CrispTextLayer::create() {
  return std::shared_ptr<CrispTextLayer>(new CrispTextLayer());
}

std::shared_ptr<Layer> CrispTextLayer::copyProperties() const {
  return std::shared_ptr<CrispTextLayer>(new CrispTextLayer(*this, CopyTag{}));
}

void CrispTextLayer::setStyle(const FontDescriptor& f, const DynamicColor& color,
                              Appearance appearance) {
  baseFont = f;
  textColor_ = color;
  // This also puts the font back to its unscaled size, ending the effect of an earlier lift.
  font = f;
  foregroundColor = color.resolve(appearance);
}

void CrispTextLayer::refreshColor(Appearance appearance) {
  foregroundColor = textColor_.resolve(appearance);
}

void CrispTextLayer::adaptToDisplay(Appearance appearance, double scale) {
  refreshColor(appearance);
  updateForBackingScale(scale);
}

void CrispTextLayer::updateForBackingScale(double scale) {
  if (scale > 0 && scale != contentsScale) contentsScale = scale;
}

void CrispTextLayer::animateLift(double factor, double duration, const TimingFunction& timing,
                                 double now) {
  // With a base of 13, a factor of 2 gives 26, asking again does nothing, and a factor of 1 leads
  // back to 13.
  const double target = baseFont.size * factor;
  if (font.size == target) return;
  BasicAnimation lift = anim::basic(keypath::kFontSize, font.size, target, duration);
  lift.timingFunction = timing;
  lift.beginTime = now;
  addAnimation(lift, "lift", now);
  // The animation only covers the change while it runs, so the layer itself must hold the target
  // or the text would jump back afterwards. It is set last because the animation starts from the
  // old size.
  font.size = target;
}

}  // namespace gp
