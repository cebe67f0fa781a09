/*
 * Ties the label's height to its width: layout() passes the given width on as the wrapping width,
 * and heightForWidth() measures for any width without changing the label.
 */
#include "app/widgets/WrappingLabel.h"

#include <algorithm>

#include "platform/ui/TextMeasure.h"

namespace gp {

WrappingLabel::WrappingLabel(std::string text) : Label(std::move(text)) {
  setWraps(true);
  setMaximumNumberOfLines(0);
}

double WrappingLabel::heightForWidth(double width) const {
  // Works on a copy, so forcing wrapping leaves the label's text alone. Plain text takes the light
  // colour merely to fill the style, as colour has no effect on height.
  AttributedString s = attributedText() ? *attributedText() : AttributedString(text(), TextStyle{font(), textColor().light});
  s.paragraph.wraps = true;
  return measureText(s, std::max(1.0, width), 0).size.height;
}

Size WrappingLabel::intrinsicContentSize() const {
  return {kNoIntrinsicMetric, Label::intrinsicContentSize().height};
}

void WrappingLabel::layout() {
  Label::layout();
  // Wrap at the width given, so the intrinsic height follows it.
  const double width = bounds().size.width;
  // Skips a zero width, which a view not yet sized has, and a width already set.
  if (width > 0 && preferredMaxLayoutWidth() != width) setPreferredMaxLayoutWidth(width);
}

}  // namespace gp
