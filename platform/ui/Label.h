#pragma once
// Non-editable text: a plain string in one font and colour, or an
// attributed string with its own runs (fonts, colours, underline, inline
// images). Aligned, truncated or wrapped within its frame; its intrinsic
// size is the text's, wrapping at preferredMaxLayoutWidth when set. The
// setters store; the text layer takes the values, with the colours
// resolved for the label's appearance, when the label displays.
#include <optional>
#include <string>

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/View.h"

namespace gp {

class Label : public View {
 public:
  Label();
  explicit Label(std::string text);

  const std::string& text() const { return text_; }
  void setText(std::string text);
  // Drawn instead of the plain text while set.
  const std::optional<AttributedString>& attributedText() const { return attributed_; }
  void setAttributedText(std::optional<AttributedString> text);

  const FontDescriptor& font() const { return font_; }
  void setFont(const FontDescriptor& font);
  const DynamicColor& textColor() const { return color_; }
  void setTextColor(const DynamicColor& color);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);
  TruncationMode truncation() const { return truncation_; }
  void setTruncation(TruncationMode mode);
  bool wraps() const { return wraps_; }
  void setWraps(bool wraps);
  // 0: as many as the text needs.
  void setMaximumNumberOfLines(int lines);
  double preferredMaxLayoutWidth() const { return preferredWidth_; }
  void setPreferredMaxLayoutWidth(double width);

  const TextLayer& textLayer() const;

  Size intrinsicContentSize() const override;
  double firstBaselineOffsetFromTop() const override;
  double lastBaselineOffsetFromBottom() const override;
  void updateLayer() override;

 private:
  TextLayer& layerText() const;
  void textChanged();
  AttributedString content() const;
  const TextMetrics& metrics() const;

  std::string text_;
  std::optional<AttributedString> attributed_;
  FontDescriptor font_ = FontDescriptor::system(13);
  DynamicColor color_;
  TextAlignment alignment_ = TextAlignment::Natural;
  TruncationMode truncation_ = TruncationMode::None;
  bool wraps_ = false;
  int maxLines_ = 0;
  double preferredWidth_ = 0;
  mutable std::optional<TextMetrics> metrics_;
};

}  // namespace gp
