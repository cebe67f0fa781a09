/*
 * Holds a button's content and state and turns mouse and key events into clicks. Setters that
 * affect the look store their value and mark the view; the layers are placed later, in layout(). A
 * press is followed from mouseDown to mouseUp, and both a completed press and a matching key
 * equivalent end in performClick, which updates the state before it sends the action.
 */
#include "platform/ui/Button.h"

namespace gp {

Button::Button() : Button(std::string()) {}

Button::Button(std::string title)
    : title_(AttributedString::sanitizeUtf8(title)),
      backing_(Layer::create()),
      mark_(ShapeLayer::create()),
      imageLayer_(Layer::create()),
      titleLayer_(TextLayer::create()) {
  backing_->name = "backing";
  mark_->name = "mark";
  imageLayer_->name = "image";
  titleLayer_->name = "title";
  imageLayer_->contentsGravity = ContentsGravity::ResizeAspect;
  backing_->addSublayer(mark_);
  layer()->insertSublayer(backing_, 0);
  layer()->insertSublayer(imageLayer_, 1);
  layer()->insertSublayer(titleLayer_, 2);
}

void Button::contentChanged() {
  // Without this reset titleSize() would go on returning the size of the old title.
  titleSize_.reset();
  invalidateIntrinsicContentSize();
  setNeedsLayout();
  setNeedsDisplay();
}

void Button::setTitle(std::string title) {
  title = AttributedString::sanitizeUtf8(title);
  // An equal string still goes through while an attributed title is set, because that title has to
  // be dropped.
  if (title == title_ && !attributedTitle_) return;
  title_ = std::move(title);
  attributedTitle_.reset();
  contentChanged();
}

void Button::setAttributedTitle(std::optional<AttributedString> title) {
  attributedTitle_ = std::move(title);
  // title_ mirrors the attributed text, so showsTitle() can test one string for both kinds.
  // Passing nullopt leaves the last text as a plain title.
  if (attributedTitle_) title_ = attributedTitle_->text();
  contentChanged();
}

void Button::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  contentChanged();
}

void Button::setImagePosition(ImagePosition position) {
  imagePosition_ = position;
  contentChanged();
}

void Button::setButtonStyle(ButtonStyle style) {
  buttonStyle_ = style;
  contentChanged();
}

void Button::setBordered(bool bordered) {
  bordered_ = bordered;
  contentChanged();
}

void Button::setContentTintColor(std::optional<DynamicColor> color) {
  tint_ = color;
  setNeedsDisplay();
}

void Button::setBackingColor(std::optional<DynamicColor> color) {
  backingColor_ = color;
  setNeedsDisplay();
}

void Button::setButtonType(ButtonType type) {
  type_ = type;
  contentChanged();
}

void Button::setState(ControlState state) {
  if (state == state_) return;
  state_ = state;
  setNeedsDisplay();
}

void Button::setKeyEquivalent(std::string key, Modifiers modifiers) {
  keyEquivalent_ = std::move(key);
  // Other modifier bits are dropped, since performKeyEquivalent compares for equality and not for
  // a subset.
  keyModifiers_ = modifiers & modifier::kShortcutMask;
}

void Button::performClick() {
  if (!isEnabled()) return;
  switch (type_) {
    case ButtonType::Toggle:
    // Any state other than On turns On, so a click never yields a third state.
    case ButtonType::Checkbox: setState(state_ == ControlState::On ? ControlState::Off : ControlState::On); break;
    case ButtonType::Radio: setState(ControlState::On); break;
    case ButtonType::MomentaryPushIn: break;
  }
  sendAction();
}

bool Button::inside(const Event& e) const { return bounds().contains(convertPointFrom(e.locationInHost, nullptr)); }

void Button::mouseDown(const Event& e) {
  if (!isEnabled()) return;
  tracking_ = true;
  setHighlighted(inside(e));
}

void Button::mouseDragged(const Event& e) {
  if (tracking_) setHighlighted(inside(e));
}

void Button::mouseUp(const Event& e) {
  if (!tracking_) return;
  tracking_ = false;
  // Releasing outside the button, or after it was disabled during the press, cancels the click.
  bool clicked = inside(e) && isEnabled();
  // The highlight goes before performClick, so the action runs with the button no longer pressed.
  setHighlighted(false);
  if (clicked) performClick();
}

bool Button::performKeyEquivalent(const Event& e) {
  if (!keyEquivalent_.empty() && isEnabled() && !isHiddenOrHasHiddenAncestor() &&
      e.charactersIgnoringModifiers == keyEquivalent_ && e.shortcutModifiers() == keyModifiers_) {
    performClick();
    return true;
  }
  return View::performKeyEquivalent(e);
}

void Button::stateChanged() {
  // The font may be what changed: the title is measured again.
  titleSize_.reset();
  setNeedsLayout();
  setNeedsDisplay();
}

void Button::layout() {
  Control::layout();
  place();
}

}  // namespace gp
