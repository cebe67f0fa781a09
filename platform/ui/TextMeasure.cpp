/*
 * Turns styled text, an optional width and a line limit into a rounded size, baselines and a line
 * count. Each call packs its inputs into a byte key and looks that up in a table; on a miss the
 * text is laid out with the installed fonts and the result is stored. The plain-string form wraps
 * its text in one style and takes the same path, so both share the kept measures.
 */
#include "platform/ui/TextMeasure.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/graphics/FontCatalog.h"
#include "platform/graphics/TextLayout.h"

namespace gp {

namespace {
FontDescriptor firstFont(const AttributedString& text) {
  return text.runs().empty() ? FontDescriptor{} : text.runs().front().style.font;
}

// T must be trivially copyable, since its bytes are taken as they lie in memory.
template <typename T>
void put(std::string& key, const T& value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  key.append(bytes, sizeof(T));
}

// Everything a measure depends on; colours and alignment do not change it.
std::string measureKey(const AttributedString& text, std::optional<double> width, int maxLines) {
  std::string key = text.text();
  key.push_back('\0');
  // An absent width is written as -1, which keeps it apart from a width of 0.
  put(key, width.value_or(-1));
  put(key, maxLines);
  const ParagraphStyle& p = text.paragraph;
  put(key, p.truncation);
  put(key, p.wraps);
  put(key, p.lineSpacing);
  for (double stop : p.tabStops) put(key, stop);
  // The number of tab stops varies, so a mark closes them before the runs begin.
  key.push_back('\1');
  for (const TextRun& run : text.runs()) {
    put(key, run.start);
    put(key, run.length);
    put(key, run.style.font.size);
    put(key, run.style.font.weight);
    put(key, run.style.font.design);
    put(key, run.style.font.monospacedDigits);
    put(key, run.style.baselineOffset);
    if (run.attachment) put(key, run.attachment->bounds);
  }
  return key;
}

TextMetrics measureUncached(const AttributedString& text, std::optional<double> width, int maxLines);
}  // namespace

// Lists show the same words again and again ("Done", "Opus", "12%"): measures
// are kept per thread, and forgotten all at once when too many are kept.
TextMetrics measureText(const AttributedString& text, std::optional<double> width, int maxLines) {
  constexpr size_t kMaxKept = 4096;
  thread_local std::unordered_map<std::string, TextMetrics> kept;
  std::string key = measureKey(text, width, maxLines);
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  // Clearing comes before the insert, so the table never exceeds 4096 entries: the 4097th distinct
  // key ends up alone in it.
  if (kept.size() >= kMaxKept) kept.clear();
  const TextMetrics m = measureUncached(text, width, maxLines);
  kept.emplace(std::move(key), m);
  return m;
}

namespace {
TextMetrics measureUncached(const AttributedString& text, std::optional<double> width, int maxLines) {
  const FontCatalog& fonts = FontCatalog::installed();
  // The first run's font serves empty text and also gives the descent under the last of several
  // lines.
  FontMetrics m = fonts.metrics(firstFont(text));
  TextMetrics out;
  if (text.empty()) {
    out.size = {0, std::ceil(m.lineHeight)};
    out.firstBaseline = m.ascender;
    out.lastBaselineFromBottom = out.size.height - m.ascender;
    out.lines = 1;
    return out;
  }
  TextLayoutOptions options;
  options.width = width;
  options.maxLines = maxLines;
  TextLayout layout(text, options, fonts);
  Size s = layout.size();
  // Taking off a millionth stops a rounding error such as 40.0000001 from becoming 41, while 40.2
  // still does.
  out.size = {std::ceil(s.width - 1e-6), std::ceil(s.height - 1e-6)};
  out.firstBaseline = layout.firstBaseline();
  out.lines = layout.lineCount();
  // The last line ends one descent below its baseline.
  out.lastBaselineFromBottom = out.lines <= 1 ? out.size.height - out.firstBaseline : -m.descender;
  return out;
}
}  // namespace

TextMetrics measureText(std::string_view text, const FontDescriptor& font) {
  return measureText(AttributedString(text, TextStyle{font}));
}

}  // namespace gp
