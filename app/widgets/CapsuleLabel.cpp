#include "app/widgets/CapsuleLabel.h"

#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/PaddedLabel.h"

namespace gp {

CapsuleLabel::CapsuleLabel(WidgetContext& ctx)
    : View(Rect::make(0, 0, 2 * kPad, kHeight)), ctx_(ctx), label_(std::make_shared<Label>()),
      bg_(Layer::create()) {
  setNeedsLayout();
  bg_->name = "capsule";
  bg_->cornerCurve = CornerCurve::Continuous;
  layer()->addSublayer(bg_);
  label_->setFont(Theme::font(11.5, FontWeight::Semibold));
  label_->setTruncation(TruncationMode::Tail);
  addSubview(label_);
}

Size CapsuleLabel::intrinsicContentSize() const {
  return padded::size(*label_, kPad, kHeight);
}

void CapsuleLabel::layout() {
  View::layout();
  const Size size = bounds().size;
  bg_->setFrame(Rect::ofSize(size));
  bg_->cornerRadius = padded::place(*label_, size, kPad);
}

void CapsuleLabel::configure(const std::string& status, const std::string& text) {
  const AppSettings& s = ctx_.settings();
  label_->setText(text);
  const PillStyle style = Status::pillStyle(s);
  if (style.kind == PillStyle::Kind::solidWhiteText) {
    label_->setTextColor(DynamicColor::fixed(Color::white(1)));
    bed_ = Status::fill(status, s);
  } else {
    label_->setTextColor(Status::fill(status, s));
    bed_ = Status::pillBed(status, style.bed, s);
  }
  restyle();
  invalidateIntrinsicContentSize();
  setNeedsLayout();
}

void CapsuleLabel::viewDidChangeEffectiveAppearance() {
  View::viewDidChangeEffectiveAppearance();
  restyle();
}

void CapsuleLabel::restyle() { bg_->backgroundColor = resolve(bed_); }

}  // namespace gp
