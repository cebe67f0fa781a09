/*
 * Shows what HiddenBarModel decides and passes the button's clicks back to it. Each change in the
 * model calls render(), which compares the new texts with those on show and touches the views only
 * if they differ. Frames are then set in layout() and the pill's colours in updateLayer(). The
 * model's height becomes the bar's intrinsic height, and its height changes are passed on to the
 * owner.
 */
#include "app/widgets/HiddenBar.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
constexpr double kIconX = 10, kLabelGap = 6, kEdge = 8;
}

HiddenBar::HiddenBar(WidgetContext& ctx)
    : ctx_(ctx), model_(std::make_shared<HiddenBarModel>(ctx.loop())), pill_(Layer::create()),
      icon_(std::make_shared<SymbolView>("eye.slash", 11, FontWeight::Semibold, colors::kSecondaryLabel)),
      label_(std::make_shared<Label>()), button_(std::make_shared<Button>()) {
  pill_->name = "pill";
  pill_->cornerRadius = 8;
  pill_->cornerCurve = CornerCurve::Continuous;
  pill_->borderWidth = 1;
  layer()->addSublayer(pill_);
  label_->setFont(Theme::font(11.5, FontWeight::Medium));
  label_->setTextColor(colors::kSecondaryLabel);
  label_->setTruncation(TruncationMode::Tail);
  button_->setBordered(false);
  button_->setImagePosition(ImagePosition::NoImage);
  button_->setAction([this](Control&) { actionTapped(); });
  addSubview(icon_);
  addSubview(label_);
  addSubview(button_);
  setHidden(true);
  // The model belongs to the bar, so its callbacks never outlive it.
  model_->onRender = [this] { render(); };
  // Looks up the owner's callback at call time, so it can be set after construction.
  model_->onHeightChange = [this] {
    if (onHeightChange) onHeightChange();
  };
}

// tap() returns a folder path only while an undo is on offer, and ends that offer, so a second
// click opens the hidden projects instead of undoing twice.
void HiddenBar::actionTapped() {
  if (auto cwd = model_->tap()) {
    if (onUndo) onUndo(*cwd);
  } else if (onOpenHidden) {
    onOpenHidden();
  }
}

void HiddenBar::render() {
  const Lang lang = ctx_.settings().effectiveLang();
  // The texts stay empty while the bar is hidden, so a change of count or language alone can't
  // make two hidden states differ. The accent is included because the button's title is drawn in
  // it and has to be rebuilt when it changes.
  Shown shown{model_->visible(), {}, {}, Status::accent(SessionStatus::working, ctx_.settings())};
  if (shown.visible) {
    shown.label = model_->labelText(lang);
    shown.button = model_->buttonTitle(lang);
  }
  // Every refresh updates the bar: the same texts leave it be.
  if (shown_ == shown) return;
  shown_ = shown;
  setHidden(!shown.visible);
  // The intrinsic height follows the model's visibility, so the cached size is out of date here.
  invalidateIntrinsicContentSize();
  if (shown.visible) {
    label_->setText(shown.label);
    button_->setAttributedTitle(AttributedString(
        shown.button, TextStyle::dynamic(Theme::font(11.5, FontWeight::Semibold), shown.accent)));
  }
  setNeedsLayout();
  setNeedsDisplay();
  invalidateCursorRects();
}

// The button is placed first and the label gets what is left. With a bar 300 wide, a button of 50
// and an icon of 14, the button starts at 242 and the label at 30, so the label may be at most 242
// - 8 - 30 = 204 wide and is cut off at its tail beyond that. In a very narrow bar its width stops
// at 0.
void HiddenBar::layout() {
  View::layout();
  const Size size = bounds().size;
  const Size b = button_->intrinsicContentSize();
  const double bw = std::max(0.0, b.width), bh = std::max(0.0, b.height);
  button_->setFrame(Rect::make(size.width - kEdge - bw, (size.height - bh) / 2, bw, bh));
  const Size i = icon_->intrinsicContentSize();
  icon_->setFrame(Rect::make(kIconX, (size.height - i.height) / 2, i.width, i.height));
  const Size l = label_->intrinsicContentSize();
  const double lx = kIconX + i.width + kLabelGap;
  label_->setFrame(Rect::make(lx, (size.height - l.height) / 2,
                              std::clamp(l.width, 0.0, std::max(0.0, button_->frame().minX() - kEdge - lx)),
                              l.height));
}

void HiddenBar::updateLayer() {
  // The pill is a bare layer, so its frame and its colours for the current appearance are set here
  // on each display.
  pill_->setFrame(Rect::ofSize(bounds().size));
  pill_->backgroundColor = resolve(Theme::cardFill(ctx_.settings()));
  pill_->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

// Follows the button's frame, which is why render() invalidates the cursor areas when the title
// changes.
void HiddenBar::resetCursorRects() { addCursorRect(button_->frame(), CursorKind::PointingHand); }

}  // namespace gp
