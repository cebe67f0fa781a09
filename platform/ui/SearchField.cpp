#include "platform/ui/SearchField.h"

#include <algorithm>

#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {
constexpr double kSearchTextStart = 24;  // after the magnifying glass
constexpr double kPlainTextStart = 6;
constexpr double kCancel = 14;     // the cancel button's diameter

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t previousBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuation(s[i])) --i;
  return i;
}

size_t nextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && continuation(s[i])) ++i;
  return i;
}

// Typed text without control characters (those are commands, not text).
std::string printable(std::string_view typed) {
  std::string clean = AttributedString::sanitizeUtf8(typed);
  std::erase_if(clean, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return clean;
}
}  // namespace

SearchField::SearchField()
    : field_(Layer::create()),
      caretLayer_(Layer::create()),
      glass_(ShapeLayer::create()),
      cancel_(ShapeLayer::create()),
      cancelMark_(ShapeLayer::create()),
      text_layer_(TextLayer::create()) {
  field_->name = "field";
  glass_->name = "glass";
  text_layer_->name = "text";
  cancel_->name = "cancel";
  cancelMark_->name = "cancelMark";
  cancel_->addSublayer(cancelMark_);
  caretLayer_->name = "caret";
  for (auto l : {field_, std::static_pointer_cast<Layer>(glass_), std::static_pointer_cast<Layer>(text_layer_),
                 std::static_pointer_cast<Layer>(cancel_), caretLayer_})
    layer()->addSublayer(l);
  setContinuous(true);
  setNeedsDisplay();
}

void SearchField::setStringValue(std::string text) {
  text_ = printable(text);
  caret_ = text_.size();
  setNeedsDisplay();
}

void SearchField::setPlaceholder(std::string text) {
  placeholder_ = AttributedString::sanitizeUtf8(text);
  setNeedsDisplay();
}

void SearchField::edited() {
  setNeedsDisplay();
  if (isContinuous()) sendAction();
}

void SearchField::insertText(std::string_view typed) {
  std::string clean = printable(typed);
  if (clean.empty() || !isEnabled()) return;
  text_.insert(caret_, clean);
  caret_ += clean.size();
  edited();
}

void SearchField::deleteBackward() {
  if (caret_ == 0 || !isEnabled()) return;
  size_t from = previousBoundary(text_, caret_);
  text_.erase(from, caret_ - from);
  caret_ = from;
  edited();
}

void SearchField::deleteForward() {
  if (caret_ >= text_.size() || !isEnabled()) return;
  text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
  edited();
}

void SearchField::moveLeft() {
  caret_ = previousBoundary(text_, caret_);
  setNeedsDisplay();
}

void SearchField::moveRight() {
  caret_ = nextBoundary(text_, caret_);
  setNeedsDisplay();
}

void SearchField::clear() {
  if (text_.empty() || !isEnabled()) return;
  text_.clear();
  caret_ = 0;
  setNeedsDisplay();
  sendAction();
}

bool SearchField::becomeFirstResponder() {
  editing_ = true;
  setNeedsDisplay();
  return true;
}

bool SearchField::resignFirstResponder() {
  editing_ = false;
  setNeedsDisplay();
  return true;
}

void SearchField::keyDown(const Event& e) {
  // Shortcuts belong to menus and windows further up.
  if (!isEnabled() || (e.modifiers & (modifier::kCommand | modifier::kControl))) {
    Control::keyDown(e);
    return;
  }
  switch (e.keyCode) {
    case keycode::kDelete: deleteBackward(); return;
    case keycode::kForwardDelete: deleteForward(); return;
    case keycode::kLeftArrow: moveLeft(); return;
    case keycode::kRightArrow: moveRight(); return;
    case keycode::kReturn: sendAction(); return;
    case keycode::kEscape:
      if (!text_.empty()) {
        clear();
        return;
      }
      break;
    case keycode::kTab:
    case keycode::kUpArrow:
    case keycode::kDownArrow: break;
    default:
      if (!printable(e.characters).empty()) {
        insertText(e.characters);
        return;
      }
  }
  Control::keyDown(e);
}

Rect SearchField::cancelButtonRect() const {
  if (text_.empty()) return {};
  Rect b = bounds();
  return Rect::make(b.maxX() - 4 - kCancel, b.midY() - kCancel / 2, kCancel, kCancel);
}

void SearchField::mouseDown(const Event& e) {
  if (!isEnabled()) return;
  if (cancelButtonRect().contains(convertPointFrom(e.locationInHost, nullptr))) clear();
}

void SearchField::stateChanged() { setNeedsDisplay(); }

void SearchField::setShowsFocusRing(bool on) {
  if (showsFocusRing_ == on) return;
  showsFocusRing_ = on;
  setNeedsDisplay();
}

void SearchField::setShowsSearchIcon(bool on) {
  if (showsSearchIcon_ == on) return;
  showsSearchIcon_ = on;
  setNeedsDisplay();
}

void SearchField::updateLayer() {
  Rect b = bounds();
  field_->setFrame(b);
  field_->cornerRadius = std::min(6.0, b.height() / 2);
  field_->borderWidth = 1;
  field_->borderColor = resolve(editing_ && showsFocusRing_ ? colors::kControlAccent : colors::kControlBorder);
  field_->backgroundColor = resolve(colors::kTextBackground);
  Color secondary = resolve(colors::kSecondaryLabel);
  // The magnifying glass: a ring and a short handle.
  double cx = b.minX() + 12, cy = b.midY() + 1;
  glass_->setFrame(b);
  glass_->path = Path::ellipse(Rect::make(cx - 4.5, cy - 3.5, 8, 8)).addPolyline({{cx + 2.3, cy - 2.3}, {cx + 5, cy - 5}});
  glass_->fillColor = Color::clear();
  glass_->strokeColor = secondary;
  glass_->lineWidth = 1.4;
  glass_->lineCap = LineCap::Round;
  glass_->hidden = !showsSearchIcon_;
  const double textStart = showsSearchIcon_ ? kSearchTextStart : kPlainTextStart;
  bool empty = text_.empty();
  text_layer_->string = empty ? placeholder_ : text_;
  text_layer_->font = font();
  text_layer_->truncationMode = showsSearchIcon_ ? TruncationMode::Tail : TruncationMode::Head;
  text_layer_->foregroundColor = resolve(empty ? colors::kPlaceholderText : isEnabled() ? colors::kLabel : colors::kDisabledControlText);
  // As tall as what it shows needs: Chinese falls back to a face with a taller line.
  const double lineHeight =
      std::max(measureText("", font()).size.height, measureText(text_layer_->string, font()).size.height);
  double right = empty ? b.maxX() - 6 : cancelButtonRect().minX() - 4;
  text_layer_->setFrame(Rect::make(b.minX() + textStart, b.midY() - lineHeight / 2,
                                   std::max(0.0, right - b.minX() - textStart), lineHeight));
  Rect c = cancelButtonRect();
  cancel_->hidden = empty;
  cancel_->setFrame(b);
  cancel_->path = Path::ellipse(c);
  cancel_->fillColor = resolve(colors::kTertiaryLabel);
  // The cross cut out of the disc in the field's own colour.
  const double arm = c.size.width * 0.2;
  const Point mid = c.center();
  cancelMark_->setFrame(Rect::ofSize(b.size));
  cancelMark_->path = Path()
                          .addPolyline({{mid.x - arm, mid.y - arm}, {mid.x + arm, mid.y + arm}})
                          .addPolyline({{mid.x - arm, mid.y + arm}, {mid.x + arm, mid.y - arm}});
  cancelMark_->fillColor = Color::clear();
  cancelMark_->strokeColor = resolve(colors::kTextBackground);
  cancelMark_->lineWidth = 1.4;
  cancelMark_->lineCap = LineCap::Round;
  double caretX = b.minX() + textStart + measureText(std::string_view(text_).substr(0, caret_), font()).size.width;
  caretLayer_->hidden = !editing_;
  caretLayer_->setFrame(Rect::make(std::min(caretX, right), b.midY() - lineHeight / 2, 1, lineHeight));
  caretLayer_->backgroundColor = resolve(colors::kLabel);
}

}  // namespace gp
