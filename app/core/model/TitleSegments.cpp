#include "app/core/model/TitleSegments.h"

#include <array>

#include "platform/foundation/Text.h"

namespace gp {
namespace {

constexpr std::string_view kEmDash = "\xE2\x80\x94";
constexpr std::string_view kEnDash = "\xE2\x80\x93";
constexpr std::string_view kSpacedHyphen = " - ";

// The names the editors we raise put last in their titles; some hold " - "
// themselves, so the ending is matched before anything is split.
constexpr std::array<std::string_view, 6> kEditors = {
    "Visual Studio Code", "Visual Studio Code - Insiders", "Code - OSS", "VSCodium", "Cursor", "Windsurf"};

void keep(std::vector<std::string>& out, std::string_view part) {
  std::string trimmed = text::trimSpacesAndTabs(part);
  if (!trimmed.empty()) out.push_back(std::move(trimmed));
}

// Splits at dashes and bars, and at " - " too when `hyphens` says so.
void split(std::vector<std::string>& out, std::string_view title, bool hyphens) {
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < title.size()) {
    std::size_t width = 0;
    if (title[i] == '|') {
      width = 1;
    } else if (title.substr(i, 3) == kEmDash || title.substr(i, 3) == kEnDash) {
      width = 3;
    } else if (hyphens && title.substr(i, 3) == kSpacedHyphen) {
      width = 3;
    }
    if (width == 0) {
      ++i;
      continue;
    }
    keep(out, title.substr(start, i - start));
    i += width;
    start = i;
  }
  keep(out, title.substr(start));
}

// The length of the " - Editor" ending of `title`, or 0.
std::size_t editorSuffix(std::string_view title) {
  for (std::string_view name : kEditors) {
    if (title.size() < kSpacedHyphen.size() + name.size() || !title.ends_with(name)) continue;
    if (title.substr(title.size() - name.size() - kSpacedHyphen.size(), kSpacedHyphen.size()) == kSpacedHyphen)
      return name.size() + kSpacedHyphen.size();
  }
  return 0;
}

// ASCII letters, digits, "-", "_", "." and every byte of a non-ASCII
// character continue a folder name's word.
bool continuesName(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

}  // namespace

std::vector<std::string> titleSegments(std::string_view title) {
  std::vector<std::string> out;
  const std::string trimmed = text::trimSpacesAndTabs(title);
  const std::size_t suffix = editorSuffix(trimmed);
  if (suffix == 0) {
    split(out, title, false);
  } else {
    const std::string_view whole(trimmed);
    split(out, whole.substr(0, whole.size() - suffix), true);
    keep(out, whole.substr(whole.size() - suffix + kSpacedHyphen.size()));
  }
  keep(out, title);
  return out;
}

bool containsAsWholeName(std::string_view title, std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t at = title.find(name); at != std::string_view::npos; at = title.find(name, at + 1)) {
    const std::size_t end = at + name.size();
    const bool startsWord = at == 0 || !continuesName(title[at - 1]);
    const bool endsWord = end == title.size() || !continuesName(title[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

}  // namespace gp
