#include "app/focusring/PaneIdentity.h"

#include <limits>

#include "platform/graphics/UnicodeText.h"

namespace gp {

namespace {

constexpr std::string_view kMarkers[] = {" 运行命令", " run command"};
constexpr std::string_view kWideComma = "，";
constexpr std::string_view kComma = ", ";

std::optional<std::int64_t> terminalNumber(std::string_view before) {
  std::int64_t value = 0;
  bool any = false;
  for (char32_t c : unicode::scalars(before)) {
    if (!unicode::isDecimalDigit(c)) continue;
    // A digit of another script makes the number unreadable.
    if (c < U'0' || c > U'9') return std::nullopt;
    const int digit = static_cast<int>(c - U'0');
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    any = true;
  }
  if (!any) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PaneIdentity> parsePaneIdentity(std::string_view description) {
  std::size_t cut = std::string_view::npos;
  for (std::string_view marker : kMarkers) cut = std::min(cut, description.find(marker));
  if (cut == std::string_view::npos) return std::nullopt;
  const std::string_view head = description.substr(0, cut);

  PaneIdentity id;
  std::string_view name = head;
  std::string_view separator = kWideComma;
  std::size_t comma = head.find(kWideComma);
  if (comma == std::string_view::npos) {
    separator = kComma;
    comma = head.find(kComma);
  }
  if (comma != std::string_view::npos) {
    id.index = terminalNumber(head.substr(0, comma));
    name = head.substr(comma + separator.size());
  }
  id.name = std::string(unicode::trimSpacesAndTabs(name));
  if (id.name.empty()) return std::nullopt;
  return id;
}

}  // namespace gp
