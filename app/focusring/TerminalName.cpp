#include "app/focusring/TerminalName.h"

#include "platform/graphics/UnicodeText.h"

namespace gp {

namespace {

// CJK radicals, CJK symbols and punctuation, extension A, the unified
// ideographs and the half- and full-width forms: a name may begin with them.
bool isCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2EFF) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

std::string normalizeTerminalName(std::string_view name) {
  std::string_view s = unicode::trimSpacesAndTabs(name);
  if (s.empty()) return {};
  const std::u32string first = unicode::scalars(s.substr(0, 4));
  const char32_t c = first.empty() ? U'\uFFFD' : first.front();
  if (unicode::isAlphanumeric(c) || isCjk(c)) return std::string(s);
  s.remove_prefix(unicode::firstGraphemeLength(s));
  return std::string(unicode::trimSpacesAndTabs(s));
}

}  // namespace gp
