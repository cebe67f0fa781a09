#include "app/widgets/HiddenBar.h"

#include <algorithm>

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/SymbolImage.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
constexpr double kIconX = 10, kLabelGap = 6, kEdge = 8;
}

HiddenBar::HiddenBar(WidgetContext& ctx)
    : ctx_(ctx), model_(std::make_shared<HiddenBarModel>(ctx.loop())), pill_(Layer::create()),
      icon_(std::make_shared<ImageView>(symbolImage("eye.slash", 11, FontWeight::Semibold))),
      label_(std::make_shared<Label>()), button_(std::make_shared<Button>()) {
  setNeedsLayout();
  pill_->name = "pill";
  pill_->cornerRadius = 8;
  pill_->cornerCurve = CornerCurve::Continuous;
  pill_->borderWidth = 1;
  layer()->addSublayer(pill_);
  icon_->setImageScaling(ImageScaling::None);
  icon_->setContentTintColor(colors::kSecondaryLabel);
  label_->setFont(Theme::font(11.5, FontWeight::Medium));
  label_->setTextColor(colors::kSecondaryLabel);
  label_->setTruncation(TruncationMode::Tail);
  label_->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);
  button_->setBordered(false);
  button_->setImagePosition(ImagePosition::NoImage);
  button_->setContentHuggingPriority(1000, LayoutAxis::Horizontal);
  button_->setContentCompressionResistancePriority(1000, LayoutAxis::Horizontal);
  button_->setAction([this](Control&) { actionTapped(); });
  addSubview(icon_);
  addSubview(label_);
  addSubview(button_);
  setHidden(true);
  // The model belongs to the bar, so its callbacks never outlive it.
  model_->onRender = [this] { render(); };
  model_->onHeightChange = [this] {
    if (onHeightChange) onHeightChange();
  };
  restylePill();
}

void HiddenBar::actionTapped() {
  if (auto cwd = model_->tap()) {
    if (onUndo) onUndo(*cwd);
  } else if (onOpenHidden) {
    onOpenHidden();
  }
}

void HiddenBar::render() {
  restylePill();
  const Lang lang = ctx_.settings().effectiveLang();
  setHidden(!model_->visible());
  invalidateIntrinsicContentSize();
  if (model_->visible()) {
    label_->setText(model_->labelText(lang));
    AttributedString title(model_->buttonTitle(lang),
                           {Theme::font(11.5, FontWeight::Semibold),
                            resolve(Status::accent("working", ctx_.settings()))});
    button_->setAttributedTitle(title);
  }
  setNeedsLayout();
  invalidateCursorRects();
}

void HiddenBar::layout() {
  View::layout();
  const Size size = bounds().size;
  pill_->setFrame(Rect::ofSize(size));
  const Size b = button_->intrinsicContentSize();
  const double bw = std::max(0.0, b.width), bh = std::max(0.0, b.height);
  button_->setFrame(Rect::make(size.width - kEdge - bw, (size.height - bh) / 2, bw, bh));
  const Size i = icon_->intrinsicContentSize();
  const double iw = std::max(0.0, i.width), ih = std::max(0.0, i.height);
  icon_->setFrame(Rect::make(kIconX, (size.height - ih) / 2, iw, ih));
  const Size l = label_->intrinsicContentSize();
  const double lx = kIconX + iw + kLabelGap;
  label_->setFrame(Rect::make(lx, (size.height - l.height) / 2,
                              std::clamp(l.width, 0.0, std::max(0.0, button_->frame().minX() - kEdge - lx)),
                              l.height));
}

void HiddenBar::resetCursorRects() { addCursorRect(button_->frame(), CursorKind::PointingHand); }

void HiddenBar::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restylePill();
  if (model_->visible()) render();
}

void HiddenBar::restylePill() {
  pill_->backgroundColor = resolve(Theme::cardFill(ctx_.settings()));
  pill_->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

}  // namespace gp
