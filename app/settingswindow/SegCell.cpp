#include "app/settingswindow/SegCell.h"

#include "app/settings/Theme.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"

namespace gp {

SegCell::SegCell(const std::string& title, std::shared_ptr<View> thumb, bool filled)
    : label_(std::make_shared<Label>(title)), thumb_(std::move(thumb)), filled_(filled) {
  layer()->name = "segCell";
  layer()->cornerRadius = 6;
  setFlipped(true);
  label_->setFont(Theme::font(filled ? 11.5 : 10.5, FontWeight::Medium));
  label_->setAlignment(TextAlignment::Center);
  label_->setTruncation(TruncationMode::Tail);
  if (thumb_) addSubview(thumb_);
  addSubview(label_);
  addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    if (isEnabled() && onClick) onClick();
  }));
  paint(false);
}

void SegCell::paint(bool selected) {
  selected_ = selected;
  label_->setTextColor(filled_ && selected ? DynamicColor::fixed(Color::white(1))
                                           : (selected ? colors::kLabel : colors::kSecondaryLabel));
  setNeedsDisplay();
}

void SegCell::updateLayer() {
  Layer& l = *layer();
  if (filled_) {
    l.backgroundColor = selected_ ? resolve(colors::kControlAccent) : Color::clear();
    l.borderWidth = 0;
  } else {
    l.backgroundColor = selected_ ? Color::white(1, 0.07) : Color::clear();
    l.borderWidth = selected_ ? 1.5 : 0;
    l.borderColor = resolve(colors::kControlAccent);
  }
}

void SegCell::layout() {
  Control::layout();
  const Size size = bounds().size;
  const Size l = label_->intrinsicContentSize();
  const double w = std::max(0.0, size.width - 4);
  if (thumb_) {
    const Size t = thumb_->intrinsicContentSize();
    thumb_->setFrame(Rect::make((size.width - t.width) / 2, 7, t.width, t.height));
    label_->setFrame(Rect::make(2, 7 + t.height + 4, w, l.height));
  } else {
    label_->setFrame(Rect::make(2, (size.height - l.height) / 2, w, l.height));
  }
}

}  // namespace gp
