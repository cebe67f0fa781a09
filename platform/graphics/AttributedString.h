#pragma once
// Text with styled runs (font, colour, underline, inline images) and one
// paragraph style for the whole string. Text is UTF-8; invalid bytes are
// replaced with U+FFFD when appended, so every string here is valid.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Appearance.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace gp {

enum class TextAlignment { Natural, Left, Center, Right, Justified };
enum class TruncationMode { None, Head, Middle, Tail };

struct TextStyle {
  FontDescriptor font;
  Color color = Color::rgb(0, 0, 0);
  bool underline = false;
  double baselineOffset = 0;  // positive raises the run
  // The colour in a dark appearance, when the run's colour is dynamic; the
  // view that shows the text resolves it (AttributedString::resolved).
  std::optional<Color> darkColor;
  bool operator==(const TextStyle&) const = default;

  // A run in a dynamic colour: its light variant, and its dark one when it differs.
  static TextStyle dynamic(const FontDescriptor& font, const DynamicColor& color) {
    TextStyle s{font, color.light};
    if (color.dark != color.light) s.darkColor = color.dark;
    return s;
  }
};

// An image set inline in the text. `bounds.size` is its size in points and
// `bounds.origin.y` how far its bottom sits above the baseline (negative: below).
struct TextAttachment {
  std::shared_ptr<const Image> image;
  Rect bounds;
  bool operator==(const TextAttachment&) const = default;  // the same image object
};

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::Natural;
  TruncationMode truncation = TruncationMode::None;
  bool wraps = true;                // break lines at word boundaries when a width is set
  std::vector<double> tabStops;     // left-aligned stops, in points from the line start
  double lineSpacing = 0;           // extra space between lines
  bool operator==(const ParagraphStyle&) const = default;
};

struct TextRun {
  size_t start = 0;   // byte offset into text()
  size_t length = 0;  // bytes
  TextStyle style;
  std::optional<TextAttachment> attachment;
  bool operator==(const TextRun&) const = default;
};

class AttributedString {
 public:
  AttributedString() = default;
  AttributedString(std::string_view text, const TextStyle& style) { append(text, style); }

  AttributedString& append(std::string_view text, const TextStyle& style);
  AttributedString& append(const AttributedString& other);
  // Inserts the object replacement character carrying the attachment.
  AttributedString& appendAttachment(TextAttachment attachment, const TextStyle& style = {});

  const std::string& text() const { return text_; }
  const std::vector<TextRun>& runs() const { return runs_; }
  bool empty() const { return text_.empty(); }

  // A copy with every dynamic colour resolved for `appearance`.
  AttributedString resolved(Appearance appearance) const;

  ParagraphStyle paragraph;

  // Same text, runs and paragraph style.
  bool operator==(const AttributedString&) const = default;

  // `text` with every invalid UTF-8 sequence and NUL replaced by U+FFFD.
  static std::string sanitizeUtf8(std::string_view text);

 private:
  std::string text_;
  std::vector<TextRun> runs_;
};

}  // namespace gp
