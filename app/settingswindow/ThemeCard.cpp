/*
 * Builds a palette tile and fits its texts at layout time: the mark is sized first, the name gets
 * what remains, and the dots keep to the bottom edge. Dot colours and the mark's visibility are
 * left to the owner through the accessors; layout reads that visibility, so showing or hiding the
 * mark needs a new layout pass.
 */
#include "app/settingswindow/ThemeCard.h"

#include "app/settings/Theme.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

ThemeCard::ThemeCard(const std::string& name, const std::string& inUse)
    : inUse_(inUse), name_(std::make_shared<Label>(name)), check_(std::make_shared<Label>(inUse)) {
  layer()->name = "themeCard";
  layer()->cornerRadius = 10;
  setFlipped(true);
  name_->setFont(Theme::rounded(12, FontWeight::Semibold));
  name_->setTextColor(colors::kLabel);
  name_->setTruncation(TruncationMode::Tail);
  check_->layer()->name = "inUse";
  check_->setFont(Theme::font(10, FontWeight::Medium));
  check_->setTextColor(colors::kControlAccent);
  addSubview(name_);
  addSubview(check_);
  for (int k = 0; k < 6; ++k) {
    auto dot = std::make_shared<View>();
    dot->layer()->name = "dot";
    dot->layer()->cornerRadius = kDot / 2;
    dots_.push_back(dot);
    addSubview(dot);
  }
  addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    if (onClick) onClick();
  }));
}

void ThemeCard::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size n = name_->intrinsicContentSize();
  // The mark takes room only while it shows; where the name and the whole
  // mark do not both fit, the mark shrinks to its tick (the tile's ring marks it too).
  const double room = size.width - 2 * 11;
  // Measures inUse_ rather than the label's current text, which may be the bare tick from an
  // earlier pass. At a width of 140 the room is 118: a name of 60 and a mark of 50 need 116 and
  // fit, while a name of 70 needs 126 and leaves only the tick.
  const bool whole = check_->isHidden() || n.width + 6 + measureText(inUse_, check_->font()).size.width <= room;
  check_->setText(whole ? inUse_ : "✓");
  const Size c = check_->isHidden() ? Size{} : check_->intrinsicContentSize();
  check_->setFrame(Rect::make(size.width - 11 - c.width, 8 + (n.height - c.height) / 2, c.width, c.height));
  const double nameRoom = room - (check_->isHidden() ? 0 : c.width + 6);
  name_->setFrame(Rect::make(11, 8, std::max(0.0, std::min(n.width, nameRoom)), n.height));
  for (std::size_t k = 0; k < dots_.size(); ++k) {
    dots_[k]->setFrame(Rect::make(11 + static_cast<double>(k) * kDotPitch, size.height - 9 - kDot, kDot, kDot));
  }
}

}  // namespace gp
