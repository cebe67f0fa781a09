/*
 * Shows one emoji and turns pointer events into a hover state and a pick. Entering and leaving
 * only flip hovered_ and ask for a redraw; updateLayer then derives the background from that flag.
 */
#include "app/shell/EmojiCell.h"

#include "platform/ui/TrackingArea.h"

namespace gp {

// The label reads the member emoji_, since the parameter is already moved from; this relies on
// emoji_ being declared before field_.
EmojiCell::EmojiCell(std::string emoji) : emoji_(std::move(emoji)), field_(std::make_shared<Label>(emoji_)) {
  layer()->name = "emojiCell";
  field_->setFont(FontDescriptor::system(kEmojiSize));
  field_->setAlignment(TextAlignment::Center);
  field_->layer()->name = "emoji";
  addSubview(field_);
}

void EmojiCell::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size text = field_->intrinsicContentSize();
  // Alignment centres the text across the full width, so only y is computed: a text 24 high in a
  // cell 34 high starts at 5.
  field_->setFrame(Rect::make(0, (size.height - text.height) / 2, size.width, text.height));
}

void EmojiCell::updateLayer() {
  layer()->cornerRadius = kCornerRadius;
  layer()->backgroundColor = hovered_ ? Color::white(1, kHoverAlpha) : Color::clear();
}

void EmojiCell::updateTrackingAreas() {
  View::updateTrackingAreas();
  // One area that follows the visible rectangle by itself: a new one would
  // forget that the pointer is inside and report it entering again.
  if (!trackingAreas().empty()) return;
  addTrackingArea(std::make_shared<TrackingArea>(
      Rect{}, tracking::kMouseEnteredAndExited | tracking::kActiveInActiveApp | tracking::kInVisibleRect));
}

void EmojiCell::mouseEntered(const Event&) {
  if (hovered_) return;
  hovered_ = true;
  setNeedsDisplay();
}

void EmojiCell::mouseExited(const Event&) {
  if (!hovered_) return;
  hovered_ = false;
  setNeedsDisplay();
}

void EmojiCell::mouseUp(const Event& e) {
  // A press that is dragged out before the release picks nothing.
  if (!bounds().contains(convertPointFrom(e.locationInHost, nullptr))) return;
  if (onPick) onPick(emoji_);
}

void EmojiCell::resetCursorRects() { addCursorRect(bounds(), CursorKind::PointingHand); }

}  // namespace gp
