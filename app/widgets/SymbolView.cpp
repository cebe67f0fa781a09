/*
 * Keeps a symbol's name, style and tint, and turns them into layer contents only when the view
 * displays. The setters record a change and ask for a display; updateLayer() then resolves the
 * tint, compares it, the name and the scale with what was last drawn, and fetches a new image only
 * on a difference.
 */
#include "app/widgets/SymbolView.h"

#include "platform/graphics/SymbolCatalog.h"

namespace gp {

SymbolView::SymbolView(std::string name, double pointSize, FontWeight weight, DynamicColor tint,
                       std::string description)
    : name_(std::move(name)), pointSize_(pointSize), weight_(weight), tint_(tint),
      description_(std::move(description)) {
  layer()->contentsGravity = ContentsGravity::ResizeAspect;
  setFrameSize(intrinsicContentSize());
}

void SymbolView::setSymbol(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  // A different symbol may have a different size, so layout is told as well; a new tint changes no
  // size and needs only the display.
  invalidateIntrinsicContentSize();
  setNeedsDisplay();
}

void SymbolView::setTint(const DynamicColor& tint) {
  if (tint == tint_) return;
  tint_ = tint;
  setNeedsDisplay();
}

Size SymbolView::intrinsicContentSize() const {
  return SymbolCatalog::standard().size(name_, {pointSize_, weight_}).value_or(Size{});
}

void SymbolView::updateLayer() {
  const Color tint = resolve(tint_);
  const double scale = backingScale();
  // Point size and weight are fixed at construction, so they need no comparison. The resolved tint
  // is compared, not tint_, so an appearance that resolves the same tint to another colour draws
  // anew.
  if (name_ == drawnName_ && tint == drawnTint_ && scale == drawnScale_) return;
  drawnName_ = name_;
  drawnTint_ = tint;
  drawnScale_ = scale;
  auto image = SymbolCatalog::standard().image(name_, {pointSize_, weight_}, scale, tint);
  layer()->contents = image ? std::make_shared<const Image>(std::move(*image)) : nullptr;
  layer()->contentsScale = scale;
}

}  // namespace gp
