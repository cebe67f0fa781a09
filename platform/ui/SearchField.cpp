/*
 * Edits one line of text held in editing_text_ and draws it with a fixed set of layers. Keys,
 * clicks and clipboard answers change that model, and edits that succeed pass through edited(),
 * which marks the field for display and sends the action when continuous. Caret and selection
 * moves only mark it. updateLayer() later reads the model, focus and enabled state and places
 * every layer, so no other method needs to touch the drawing after construction.
 */
#include "platform/ui/SearchField.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/SystemColors.h"
#include "platform/ui/TextClipboard.h"
#include "platform/ui/ViewHost.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {
constexpr double kSearchTextStart = 24;  // after the magnifying glass
constexpr double kPlainTextStart = 6;
constexpr double kCancel = 14;     // the cancel button's diameter

// Typed text without control characters (those are commands, not text).
std::string printable(std::string_view typed) {
  std::string clean = AttributedString::sanitizeUtf8(typed);
  // The cast matters where char is signed: bytes from 0x80 up would be negative, compare below
  // 0x20 and be erased, taking every non-ASCII character with them.
  std::erase_if(clean, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  return clean;
}

// The letter of a Control or Super shortcut as the layout types it (so
// Control-A is select all wherever the layout puts A): Control turns a
// letter into its control character (A into 0x01), Super leaves it as typed.
char shortcutLetter(const Event& e) {
  const std::string& typed = e.charactersIgnoringModifiers;
  if (typed.size() != 1) return 0;
  const auto c = static_cast<unsigned char>(typed[0]);
  // Control-V arrives as 0x16, which is 22, and 'a' + 22 - 1 is 'v'. Upper case is folded below,
  // so Shift or Caps Lock gives the same letter.
  if (c >= 1 && c <= 26) return static_cast<char>('a' + c - 1);
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return static_cast<char>(c);
  return 0;
}

// A pasted text's first line: the field holds one.
std::string firstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }
}  // namespace

SearchField::SearchField()
    : field_(Layer::create()),
      caretLayer_(Layer::create()),
      selection_(Layer::create()),
      glass_(ShapeLayer::create()),
      cancel_(ShapeLayer::create()),
      cancelMark_(ShapeLayer::create()),
      text_layer_(TextLayer::create()) {
  field_->name = "field";
  glass_->name = "glass";
  selection_->name = "selection";
  text_layer_->name = "text";
  cancel_->name = "cancel";
  cancelMark_->name = "cancelMark";
  cancel_->addSublayer(cancelMark_);
  caretLayer_->name = "caret";
  // Added from back to front: the selection must lie beneath the text and the caret above it. The
  // casts give the list a single element type. The cross is missing here because it is a child of
  // the cancel disc.
  for (auto l : {field_, std::static_pointer_cast<Layer>(glass_), selection_,
                 std::static_pointer_cast<Layer>(text_layer_), std::static_pointer_cast<Layer>(cancel_), caretLayer_})
    layer()->addSublayer(l);
  setContinuous(true);
  setNeedsDisplay();
}

void SearchField::setStringValue(std::string text) {
  editing_text_.setText(printable(text));
  setNeedsDisplay();
}

void SearchField::setPlaceholder(std::string text) {
  placeholder_ = AttributedString::sanitizeUtf8(text);
  setNeedsDisplay();
}

// The common end of a user's edit. Call it only after the text has changed, or a continuous field
// reports a change that did not happen.
void SearchField::edited() {
  setNeedsDisplay();
  if (isContinuous()) sendAction();
}

// Typing and pasting both end here, so both get the same filtering and the same refusal while
// disabled. Text that is empty once filtered leaves the selection alone.
void SearchField::insertText(std::string_view typed) {
  std::string clean = printable(typed);
  if (clean.empty() || !isEnabled()) return;
  if (editing_text_.insert(clean)) edited();
}

void SearchField::deleteBackward() {
  if (isEnabled() && editing_text_.deleteBackward()) edited();
}

void SearchField::deleteForward() {
  if (isEnabled() && editing_text_.deleteForward()) edited();
}

void SearchField::moveLeft(bool extend) {
  editing_text_.moveLeft(extend);
  setNeedsDisplay();
}

void SearchField::moveRight(bool extend) {
  editing_text_.moveRight(extend);
  setNeedsDisplay();
}

void SearchField::selectAll() {
  editing_text_.selectAll();
  setNeedsDisplay();
}

TextClipboard& SearchField::clipboard() {
  // A field outside any application's window shares this process's own.
  static MemoryClipboard processClipboard;
  // No host and a host without a clipboard both lead to the fallback, so callers need no null
  // check. The fallback is static and outlives the returned reference.
  TextClipboard* shared = host() ? host()->services().clipboard : nullptr;
  return shared ? *shared : processClipboard;
}

void SearchField::copy() {
  if (editing_text_.hasSelection()) clipboard().setText(editing_text_.selectedText());
}

void SearchField::cut() {
  if (!isEnabled() || !editing_text_.hasSelection()) return;
  // Copied first, because deleting the selection takes away the text to copy.
  clipboard().setText(editing_text_.selectedText());
  if (editing_text_.deleteSelection()) edited();
}

void SearchField::paste() {
  if (!isEnabled()) return;
  // The answer may come after this call returns, hence the weak binding to the field. insertText()
  // checks the enabled state again, so a field disabled in the meantime stays unchanged, and the
  // text replaces whatever is selected by then.
  clipboard().readText(weak_.bind([](SearchField& field, std::optional<std::string> text) {
    if (text) field.insertText(firstLine(*text));
  }));
}

// Sends the action directly rather than through edited(), so that clearing is reported even when
// the field is not continuous. An already empty field sends nothing.
void SearchField::clear() {
  if (stringValue().empty() || !isEnabled()) return;
  editing_text_.setText({});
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

// True means the key is used up, even if the edit did nothing, such as a copy without a selection.
// The caller then does not pass it on.
bool SearchField::editingShortcut(const Event& e) {
  // Alt or a third modifier makes it another program's shortcut.
  if (e.modifiers & modifier::kOption) return false;
  switch (shortcutLetter(e)) {
    case 'a': selectAll(); return true;
    case 'c': copy(); return true;
    case 'x': cut(); return true;
    case 'v': paste(); return true;
    default: return false;
  }
}

// Tries the Control and Super combinations first, then the plain editing keys, then typed text.
// Whatever is not used goes to Control::keyDown, so that it can act further up.
void SearchField::keyDown(const Event& e) {
  if (!isEnabled()) {
    Control::keyDown(e);
    return;
  }
  const bool extend = (e.modifiers & modifier::kShift) != 0;
  if (e.modifiers & (modifier::kCommand | modifier::kControl)) {
    if (editingShortcut(e)) return;
    // Control with an arrow moves by words; other shortcuts belong to menus
    // and windows further up.
    if ((e.modifiers & modifier::kControl) && e.keyCode == keycode::kLeftArrow) {
      editing_text_.moveWordLeft(extend);
      setNeedsDisplay();
      return;
    }
    if ((e.modifiers & modifier::kControl) && e.keyCode == keycode::kRightArrow) {
      editing_text_.moveWordRight(extend);
      setNeedsDisplay();
      return;
    }
    Control::keyDown(e);
    return;
  }
  switch (e.keyCode) {
    case keycode::kDelete: deleteBackward(); return;
    case keycode::kForwardDelete: deleteForward(); return;
    case keycode::kLeftArrow: moveLeft(extend); return;
    case keycode::kRightArrow: moveRight(extend); return;
    case keycode::kHome:
      editing_text_.moveToStart(extend);
      setNeedsDisplay();
      return;
    case keycode::kEnd:
      editing_text_.moveToEnd(extend);
      setNeedsDisplay();
      return;
    case keycode::kReturn: sendAction(); return;
    case keycode::kEscape:
      // Escape is used up only while there is text to clear. On an empty field it passes on, so a
      // second press can reach whatever lies behind the field.
      if (!stringValue().empty()) {
        clear();
        return;
      }
      break;
    case keycode::kTab:
    case keycode::kUpArrow:
    case keycode::kDownArrow: break;
    default:
      // Tested before inserting so that a key without printable characters is passed on instead of
      // being swallowed.
      if (!printable(e.characters).empty()) {
        insertText(e.characters);
        return;
      }
  }
  Control::keyDown(e);
}

// The rectangle is empty without text, so clicks there place the caret. In bounds 200 by 22 at the
// origin, the button spans x 182 to 196 and y 4 to 18.
Rect SearchField::cancelButtonRect() const {
  if (stringValue().empty()) return {};
  Rect b = bounds();
  return Rect::make(b.maxX() - 4 - kCancel, b.midY() - kCancel / 2, kCancel, kCancel);
}

double SearchField::textStart() const {
  return bounds().minX() + (showsSearchIcon_ ? kSearchTextStart : kPlainTextStart);
}

// Measures the text up to each character boundary and keeps the one closest to the point; only x
// counts. A tie keeps the earlier boundary, and points beyond either end give the first or last
// offset. The cost grows with the text, as each prefix is measured anew.
size_t SearchField::offsetAt(Point p) const {
  const std::string& text = stringValue();
  size_t best = 0;
  double bestDistance = std::abs(p.x - textStart());
  for (size_t i = 1; i <= text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so an offset before one would split
    // it. For the two bytes C3 A9, offset 1 is skipped and offset 2, the end, is tried.
    if (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    const double distance =
        std::abs(p.x - textStart() - measureText(std::string_view(text).substr(0, i), font()).size.width);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void SearchField::mouseDown(const Event& e) {
  if (!isEnabled()) return;
  const Point p = convertPointFrom(e.locationInHost, nullptr);
  // The button is tested before the text, so clearing does not also move the caret.
  if (cancelButtonRect().contains(p)) {
    clear();
    return;
  }
  if (e.clickCount >= 3) {
    editing_text_.selectAll();
  } else if (e.clickCount == 2) {
    editing_text_.selectWordAt(offsetAt(p));
  } else {
    editing_text_.placeCaret(offsetAt(p), (e.modifiers & modifier::kShift) != 0);
  }
  setNeedsDisplay();
}

void SearchField::mouseDragged(const Event& e) {
  if (!isEnabled()) return;
  // Always extends, so the end fixed by the press stays put while the other follows the pointer.
  editing_text_.placeCaret(offsetAt(convertPointFrom(e.locationInHost, nullptr)), true);
  setNeedsDisplay();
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
  const std::string& text = stringValue();
  bool empty = text.empty();
  text_layer_->string = empty ? placeholder_ : text;
  text_layer_->font = font();
  text_layer_->truncationMode = showsSearchIcon_ ? TruncationMode::Tail : TruncationMode::Head;
  text_layer_->foregroundColor = resolve(empty ? colors::kPlaceholderText : isEnabled() ? colors::kLabel : colors::kDisabledControlText);
  // As tall as what it shows needs: Chinese falls back to a face with a taller line.
  const double lineHeight =
      std::max(measureText("", font()).size.height, measureText(text_layer_->string, font()).size.height);
  // Room is kept for the cancel button only while it shows. In a field 200 wide, text ends at 194
  // when empty and at 178 otherwise; starting at 24, that leaves 170 or 154 points.
  double right = empty ? b.maxX() - 6 : cancelButtonRect().minX() - 4;
  text_layer_->setFrame(Rect::make(b.minX() + textStart, b.midY() - lineHeight / 2,
                                   std::max(0.0, right - b.minX() - textStart), lineHeight));
  Rect c = cancelButtonRect();
  // Hiding the disc hides the cross with it, as the cross is its sublayer. That also covers the
  // empty rectangle the paths are built from when there is no text.
  cancel_->hidden = empty;
  cancel_->setFrame(b);
  cancel_->path = Path::ellipse(c);
  cancel_->fillColor = resolve(colors::kTertiaryLabel);
  // The cross cut out of the disc in the field's own colour.
  const double arm = c.size.width * 0.2;
  const Point mid = c.center();
  // Relative to the disc's layer, which already has the field's frame, so the origin is zero here.
  cancelMark_->setFrame(Rect::ofSize(b.size));
  cancelMark_->path = Path()
                          .addPolyline({{mid.x - arm, mid.y - arm}, {mid.x + arm, mid.y + arm}})
                          .addPolyline({{mid.x - arm, mid.y + arm}, {mid.x + arm, mid.y - arm}});
  cancelMark_->fillColor = Color::clear();
  cancelMark_->strokeColor = resolve(colors::kTextBackground);
  cancelMark_->lineWidth = 1.4;
  cancelMark_->lineCap = LineCap::Round;
  // Turns a byte offset into an x position by measuring the text before it. The limit keeps the
  // caret and selection out of the cancel button's space when the text is longer than the field.
  auto xAt = [&](size_t offset) {
    return std::min(b.minX() + textStart + measureText(std::string_view(text).substr(0, offset), font()).size.width,
                    right);
  };
  // The selection shows while the field has the keys, the insertion point
  // only while nothing is selected.
  const double from = xAt(editing_text_.selectionStart()), to = xAt(editing_text_.selectionEnd());
  selection_->hidden = !editing_ || !editing_text_.hasSelection();
  selection_->setFrame(Rect::make(from, b.midY() - lineHeight / 2, to - from, lineHeight));
  selection_->backgroundColor = resolve(colors::kControlAccent.withAlpha(0.3));
  const double caretX = xAt(editing_text_.caret());
  caretLayer_->hidden = !editing_ || editing_text_.hasSelection();
  caretLayer_->setFrame(Rect::make(caretX, b.midY() - lineHeight / 2, 1, lineHeight));
  caretLayer_->backgroundColor = resolve(colors::kLabel);
}

}  // namespace gp
