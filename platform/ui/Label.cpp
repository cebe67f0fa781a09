/*
 * Stores a label's text and style and delivers them in two ways. updateLayer copies them to the
 * text layer when the view displays, and metrics measures them for the intrinsic size and the
 * baselines. The measure is cached, so a setter that can affect it goes through textChanged, while
 * colour and alignment merely ask for a redraw.
 */
#include "platform/ui/Label.h"

#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

Label::Label() : Label(std::string()) {}

Label::Label(std::string text) : View(TextLayer::create(), Rect{}), text_(AttributedString::sanitizeUtf8(text)) {
  color_ = colors::kLabel;
  // Text stretches sideways more readily than it grows taller.
  setContentHuggingPriority(priority::kDefaultHigh, LayoutAxis::Vertical);
  setNeedsDisplay();
}

// The cast relies on the constructor having given the view a TextLayer.
TextLayer& Label::layerText() const { return static_cast<TextLayer&>(*layer()); }
const TextLayer& Label::textLayer() const { return layerText(); }

void Label::updateLayer() {
  TextLayer& t = layerText();
  const Appearance appearance = effectiveAppearance();
  t.string = text_;
  // Cleared first so that the layer drops an old attributed text once the label has gone back to
  // plain text.
  t.attributedString.reset();
  if (attributed_) t.attributedString = attributed_->resolved(appearance);
  t.font = font_;
  t.foregroundColor = color_.resolve(appearance);
  t.contentsScale = backingScale();
  t.alignment = alignment_;
  t.wrapped = wraps_;
  // A line limit cuts the text at the frame's height, with an ellipsis.
  t.truncationMode = truncation_ == TruncationMode::None && maxLines_ > 0 ? TruncationMode::Tail : truncation_;
}

void Label::textChanged() {
  metrics_.reset();
  setNeedsDisplay();
  invalidateIntrinsicContentSize();
}

void Label::setText(std::string text) {
  text = AttributedString::sanitizeUtf8(text);
  // The same string still counts as a change while an attributed text is set, because its runs
  // must go.
  if (text == text_ && !attributed_) return;
  text_ = std::move(text);
  attributed_.reset();
  textChanged();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
  if (text == attributed_) return;  // an equal text keeps its measure
  attributed_ = std::move(text);
  // Clearing the attributed text later leaves these characters in text_, so the label goes on
  // showing them as plain text.
  if (attributed_) text_ = attributed_->text();
  textChanged();
}

void Label::setFont(const FontDescriptor& font) {
  if (font == font_) return;
  font_ = font;
  textChanged();
}

void Label::setTextColor(const DynamicColor& color) {
  if (color == color_) return;
  color_ = color;
  setNeedsDisplay();
}

void Label::setAlignment(TextAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  setNeedsDisplay();
}

void Label::setTruncation(TruncationMode mode) {
  if (mode == truncation_) return;
  truncation_ = mode;
  textChanged();
}

void Label::setWraps(bool wraps) {
  if (wraps == wraps_) return;
  wraps_ = wraps;
  textChanged();
}

void Label::setMaximumNumberOfLines(int lines) {
  lines = lines < 0 ? 0 : lines;
  if (lines == maxLines_) return;
  maxLines_ = lines;
  textChanged();
}

void Label::setPreferredMaxLayoutWidth(double width) {
  width = width < 0 ? 0 : width;
  if (width == preferredWidth_) return;
  preferredWidth_ = width;
  textChanged();
}

AttributedString Label::content() const {
  // Colours do not change the measure: the light variants stand for both.
  AttributedString s = attributed_ ? *attributed_ : AttributedString(text_, TextStyle{font_, color_.light});
  s.paragraph.wraps = wraps_;
  // An attributed text keeps its own truncation unless the label sets one, but the label's
  // wrapping replaces its own in either case.
  if (truncation_ != TruncationMode::None) s.paragraph.truncation = truncation_;
  return s;
}

const TextMetrics& Label::metrics() const {
  if (!metrics_) {
    std::optional<double> width;
    if (wraps_ && preferredWidth_ > 0) width = preferredWidth_;
    // Without wrapping the text is measured with a limit of one line and no width, whatever
    // maxLines_ and preferredWidth_ say.
    metrics_ = measureText(content(), width, wraps_ ? maxLines_ : 1);
  }
  return *metrics_;
}

Size Label::intrinsicContentSize() const { return metrics().size; }
double Label::firstBaselineOffsetFromTop() const { return metrics().firstBaseline; }
double Label::lastBaselineOffsetFromBottom() const { return metrics().lastBaselineFromBottom; }

}  // namespace gp
