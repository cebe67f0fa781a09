/*
 * Measures, places and paints one cell. The width methods tell the bar how much room the title
 * wants and how little it can bear, heightForWidth then gives the height at the width granted, and
 * layout() places the parts with the same insets. Selection is state set from outside through
 * paint(); a click only reports and does not select.
 */
#include "app/settingswindow/SegCell.h"

#include <algorithm>
#include <cmath>

#include "app/settings/Theme.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

SegCell::SegCell(const std::string& title, std::shared_ptr<View> thumb, bool filled)
    : label_(std::make_shared<WrappingLabel>(title)), thumb_(std::move(thumb)), filled_(filled) {
  layer()->name = "segCell";
  layer()->cornerRadius = 6;
  setFlipped(true);
  label_->setFont(Theme::font(filled ? 11.5 : 10.5, FontWeight::Medium));
  label_->setAlignment(TextAlignment::Center);
  if (thumb_) addSubview(thumb_);
  addSubview(label_);
  addGestureRecognizer(std::make_shared<ClickGestureRecognizer>([this](GestureRecognizer&) {
    if (isEnabled() && onClick) onClick();
  }));
  paint(false);
}

void SegCell::paint(bool selected) {
  selected_ = selected;
  // The text colour changes here at once, while the fill and ring follow in updateLayer(), which
  // reads selected_. White is used only on the accent fill; an unfilled selected cell keeps the
  // normal label colour.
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

double SegCell::fittingWidth() const {
  // Rounded up so that a fraction of a point lost in the width cannot wrap the title.
  double w = std::ceil(measureText(label_->text(), label_->font()).size.width);
  if (thumb_) w = std::max(w, thumb_->intrinsicContentSize().width);
  return w + 2 * kLabelInset;
}

double SegCell::leastWidth() const {
  double w = thumb_ ? thumb_->intrinsicContentSize().width : 0;
  const std::string& text = label_->text();
  // Finds the widest piece between spaces. The last piece sets start to size + 1, which ends the
  // loop, and an empty title is measured once as an empty piece. A title without spaces counts as
  // one word, so its least width is its full width.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    w = std::max(w, std::ceil(measureText(text.substr(start, end - start), label_->font()).size.width));
    start = end + 1;
  }
  return w + 2 * kLabelInset;
}

// Margin of 7 above the thumbnail and 4 below it: one 30 points high puts the title at 41.
// layout() repeats the 7, so the two must change together.
double SegCell::labelTop() const { return thumb_ ? 7 + thumb_->intrinsicContentSize().height + 4 : 0; }

double SegCell::heightForWidth(double width) const {
  const double label = label_->heightForWidth(std::max(0.0, width - 2 * kLabelInset));
  // Below a thumbnail the title keeps the margin it has in the usual cell.
  return thumb_ ? labelTop() + label + 6 : label;
}

void SegCell::layout() {
  Control::layout();
  const Size size = bounds().size;
  const double w = std::max(0.0, size.width - 2 * kLabelInset);
  const double h = label_->heightForWidth(w);
  if (thumb_) {
    const Size t = thumb_->intrinsicContentSize();
    thumb_->setFrame(Rect::make((size.width - t.width) / 2, 7, t.width, t.height));
    label_->setFrame(Rect::make(kLabelInset, labelTop(), w, h));
  } else {
    label_->setFrame(Rect::make(kLabelInset, (size.height - h) / 2, w, h));
  }
}

}  // namespace gp
