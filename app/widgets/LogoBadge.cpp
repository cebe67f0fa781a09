/*
 * Builds the gradient and all four glyph views once, then switches between them by hiding, so a
 * new mode never changes the view tree. configure() stores the recipe's colours and asks for two
 * later passes: layout() centres the glyphs by their natural size, and updateLayer() resolves the
 * colours into the gradient.
 */
#include "app/widgets/LogoBadge.h"

#include "app/settings/Theme.h"

namespace gp {

namespace {
constexpr DynamicColor kWhite = DynamicColor::fixed(Color::white(1));
}

LogoBadge::LogoBadge(WidgetContext& ctx)
    : View(Rect::make(0, 0, kSide, kSide)), ctx_(ctx), gradient_(GradientLayer::create()),
      monogram_(std::make_shared<Label>("VS")),
      icon_(std::make_shared<SymbolView>("asterisk", kSymbolSize, FontWeight::Bold, kWhite)),
      emoji_(std::make_shared<Label>()), photo_(std::make_shared<ImageView>()) {
  gradient_->name = "tile";
  gradient_->cornerRadius = kRadius;
  gradient_->cornerCurve = CornerCurve::Continuous;
  // The first stop belongs near the top-left corner, so y grows upward here: 0.95 is close to the
  // top.
  gradient_->startPoint = {0.1, 0.95};
  gradient_->endPoint = {0.9, 0.05};
  layer()->addSublayer(gradient_);  // below every subview's layer

  monogram_->layer()->name = "monogram";
  monogram_->setFont(Theme::rounded(10.5, FontWeight::Heavy));
  monogram_->setTextColor(kWhite);
  monogram_->setAlignment(TextAlignment::Center);
  icon_->layer()->name = "symbol";
  emoji_->layer()->name = "emoji";
  emoji_->setFont(Theme::font(15));
  emoji_->setAlignment(TextAlignment::Center);
  emoji_->setHidden(true);
  photo_->layer()->name = "photo";
  photo_->setImageScaling(ImageScaling::AxesIndependently);
  photo_->setHidden(true);
  photo_->layer()->cornerRadius = kRadius;
  photo_->layer()->cornerCurve = CornerCurve::Continuous;
  photo_->layer()->masksToBounds = true;
  for (const auto& v : std::initializer_list<std::shared_ptr<View>>{monogram_, icon_, emoji_, photo_}) addSubview(v);
}

void LogoBadge::configure(const Mode& mode) {
  if (mode_ && *mode_ == mode) return;
  mode_ = mode;
  Recipe r = recipe(mode, ctx_.settings());
  monogram_->setHidden(!r.monogram);
  icon_->setHidden(!r.symbol);
  emoji_->setHidden(!r.emoji);
  photo_->setHidden(!r.image);
  // Only the glyph in use is written; the others keep their old content and are kept out of sight
  // by the flags set above.
  if (r.monogram) monogram_->setText(*r.monogram);
  if (r.symbol) icon_->setSymbol(*r.symbol);  // the symbol view redraws only for a new name
  if (r.emoji) emoji_->setText(*r.emoji);
  if (r.image) photo_->setImage(r.image);
  colors_ = std::move(r.colors);
  setNeedsLayout();
  setNeedsDisplay();
}

void LogoBadge::layout() {
  View::layout();
  const Size size = bounds().size;
  auto centre = [&size](View& v) {
    const Size s = v.intrinsicContentSize();
    // A negative natural size counts as 0. A glyph 10 points wide in the 26-point tile starts at
    // (26 - 10) / 2 = 8.
    const double w = std::max(0.0, s.width), h = std::max(0.0, s.height);
    v.setFrame(Rect::make((size.width - w) / 2, (size.height - h) / 2, w, h));
  };
  centre(*monogram_);
  centre(*icon_);
  centre(*emoji_);
  photo_->setFrame(Rect::ofSize(size));
}

void LogoBadge::updateLayer() {
  gradient_->setFrame(Rect::ofSize(bounds().size));
  // The stops are rebuilt on each pass: appending without clearing would pile them up, and the
  // resolved colours depend on the current appearance.
  gradient_->colors.clear();
  for (const DynamicColor& c : colors_) gradient_->colors.push_back(resolve(c));
}

void LogoBadge::resetCursorRects() { addCursorRect(bounds(), CursorKind::OpenHand); }

}  // namespace gp
