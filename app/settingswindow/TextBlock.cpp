/*
 * Wraps one label as a page block; the kind picked at construction decides whether it is measured
 * by wrapping at the given width or by its own single-line size.
 */
#include "app/settingswindow/TextBlock.h"

#include "app/widgets/WrappingLabel.h"

namespace gp {

TextBlock::TextBlock(Kind kind, std::string text, const FontDescriptor& font, const DynamicColor& color)
    : kind_(kind) {
  if (kind == Kind::wrapping) {
    label_ = std::make_shared<WrappingLabel>(std::move(text));
  } else {
    label_ = std::make_shared<Label>(std::move(text));
    label_->setTruncation(TruncationMode::Tail);
  }
  label_->setFont(font);
  label_->setTextColor(color);
  addSubview(label_);
}

double TextBlock::heightForWidth(double width) const {
  // The cast holds because the constructor makes a WrappingLabel for exactly this kind, and kind_
  // does not change afterwards.
  if (kind_ == Kind::wrapping) return static_cast<const WrappingLabel&>(*label_).heightForWidth(width);
  return label_->intrinsicContentSize().height;
}

std::optional<double> TextBlock::naturalWidth() const {
  if (kind_ == Kind::wrapping) return std::nullopt;
  return label_->intrinsicContentSize().width;
}

void TextBlock::layout() {
  PageBlock::layout();
  label_->setFrame(bounds());
}

}  // namespace gp
