#include "app/core/model/TitleSegments.h"

#include "platform/foundation/Text.h"

namespace gp {
namespace {

constexpr std::string_view kEmDash = "\xE2\x80\x94";
constexpr std::string_view kEnDash = "\xE2\x80\x93";

void keep(std::vector<std::string>& out, std::string_view part) {
  std::string trimmed = text::trimSpacesAndTabs(part);
  if (!trimmed.empty()) out.push_back(std::move(trimmed));
}

}  // namespace

std::vector<std::string> titleSegments(std::string_view title) {
  std::vector<std::string> out;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < title.size()) {
    std::size_t width = 0;
    if (title[i] == '|') {
      width = 1;
    } else if (title.substr(i, 3) == kEmDash || title.substr(i, 3) == kEnDash) {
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
  keep(out, title);
  return out;
}

}  // namespace gp
