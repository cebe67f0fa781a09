/*
 * Turns raw strings into short display texts and decides which names may serve in file names.
 * Titles, steps and project names all pass through singleLine, which repairs the UTF-8 before
 * decoding because the decoder does no checking itself. The callers only choose the source text
 * and the bound, so cleaning and cutting follow one set of rules. The file-name check stands
 * apart: it accepts or refuses a name without altering it.
 */
#include "companions/hook/HookText.h"

#include <array>

#include "platform/foundation/Text.h"

namespace gp::hook {
namespace {

// Decodes valid UTF-8 (the caller repaired it) one code point at a time.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  auto b0 = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: for E2 80 A6 it is 3, the first byte leaves 2, and the two
  // continuation bytes add six bits each, giving 0x2026.
  std::size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len && i + k < s.size(); ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += len;
  return cp;
}

bool isBlank(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || text::isWhiteSpaceOrNewline(c);
}

// Marks that change the direction of the text around them; shown in a title
// they could make it read as something else.
bool isDirectionMark(char32_t c) {
  return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0x061C || c == 0xFEFF;
}

std::string_view lastComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  // For "/" the part after the slash would be empty, so the root is returned as it is.
  if (slash == std::string_view::npos || path.size() == 1) return path;
  return path.substr(slash + 1);
}

}  // namespace

std::string singleLine(std::string_view input, std::size_t maxCodePoints) {
  if (maxCodePoints == 0) return {};
  std::string repaired = text::isValidUtf8(input) ? std::string() : text::repairUtf8(input);
  std::string_view s = repaired.empty() ? input : std::string_view(repaired);
  std::string out;
  out.reserve(s.size() < 1024 ? s.size() : 1024);
  std::size_t count = 0;
  bool pendingBlank = false;
  std::size_t i = 0;
  // Stops once one code point past the bound is known to follow.
  while (i < s.size() && count <= maxCodePoints) {
    std::size_t start = i;
    char32_t c = nextCodePoint(s, i);
    if (isBlank(c)) {
      // A blank is only noted here and written before the next visible character, so leading and
      // trailing ones vanish: "  a \n b " becomes "a b".
      pendingBlank = !out.empty();
      continue;
    }
    if (isDirectionMark(c)) continue;
    if (pendingBlank) {
      out.push_back(' ');
      ++count;
      pendingBlank = false;
    }
    out.append(s.data() + start, i - start);
    ++count;
  }
  if (count > maxCodePoints) {
    // One place is left for the ellipsis: with a bound of 5, "abcdefgh" stops at count 6 and ends
    // as "abcd…".
    out = text::truncate(out, maxCodePoints - 1);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "\xE2\x80\xA6";  // …
  }
  return out;
}

std::string taskTitle(std::string_view prompt) { return singleLine(prompt, kTitleMax); }

std::string stepText(std::string_view toolName, JsonValue toolInput) {
  std::string name = singleLine(toolName, kToolNameMax);
  if (name.empty()) return {};
  // First usable field wins; paths are shown by their file name.
  struct Field {
    std::string_view key;
    bool isPath;
  };
  // The order is the priority: a call with both a description and a command shows the description.
  static constexpr std::array<Field, 10> kFields = {{{"description", false},
                                                     {"command", false},
                                                     {"file_path", true},
                                                     {"notebook_path", true},
                                                     {"pattern", false},
                                                     {"path", true},
                                                     {"url", false},
                                                     {"query", false},
                                                     {"prompt", false},
                                                     {"skill", false}}};
  for (const auto& field : kFields) {
    auto value = toolInput[field.key].string();
    if (!value) continue;
    std::string detail = singleLine(field.isPath ? lastComponent(*value) : *value, kStepMax);
    if (detail.empty()) continue;
    // Name and detail are bounded separately and could together reach 186 code points, so the
    // joined text is cut again.
    return singleLine(name + ": " + detail, kStepMax);
  }
  return name;
}

std::string projectName(std::string_view cwd) { return singleLine(lastComponent(cwd), kTitleMax); }

bool isSafeFileKey(std::string_view name) {
  // The length is in bytes; refusing a leading dot also rules out "." and "..".
  if (name.empty() || name.size() > 64 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace gp::hook
