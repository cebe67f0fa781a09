#include "app/focusring/PaneIdentity.h"

#include <algorithm>
#include <limits>

#include "app/focusring/TerminalName.h"
#include "platform/graphics/UnicodeText.h"

namespace gp {

namespace {

// The hints that follow the name, as the editors of the family write them.
constexpr std::string_view kHints[] = {" 运行命令", " run command", " Run the command"};
constexpr std::string_view kWideComma = "，";
constexpr std::string_view kComma = ", ";
// What may follow a name inside a sentence.
constexpr std::string_view kNameEnds[] = {" ", "\t", ".", ",", ";", ":", "，", "。", "："};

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

bool endsName(std::string_view after) {
  if (after.empty()) return true;
  return std::any_of(std::begin(kNameEnds), std::end(kNameEnds),
                     [&](std::string_view end) { return after.starts_with(end); });
}

// The longest listed name that `text` starts with, as `text` writes it (its
// decoration kept); empty when none fits.
std::string_view listedNameAtStart(std::string_view text, const TerminalManifest& listed) {
  const std::string normal = normalizeTerminalName(text);
  // Normalising only trims and drops one leading decoration, so the normal
  // form is the tail of the text after `dropped` bytes.
  const std::size_t dropped = text.size() - std::min(text.size(), normal.size());
  if (!text.substr(dropped).starts_with(normal)) return {};
  std::size_t best = 0;
  for (const auto& entry : listed) {
    const std::string& name = entry.first;
    if (name.empty() || name.size() <= best || !std::string_view(normal).starts_with(name)) continue;
    if (endsName(std::string_view(normal).substr(name.size()))) best = name.size();
  }
  return best == 0 ? std::string_view{} : text.substr(0, dropped + best);
}

}  // namespace

std::optional<PaneIdentity> parsePaneIdentity(std::string_view description, const TerminalManifest& listed) {
  std::size_t cut = std::string_view::npos;
  for (std::string_view hint : kHints) cut = std::min(cut, description.find(hint));
  const bool hinted = cut != std::string_view::npos;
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
  name = unicode::trimSpacesAndTabs(name);
  if (!hinted) name = listedNameAtStart(name, listed);
  id.name = std::string(name);
  if (id.name.empty()) return std::nullopt;
  return id;
}

}  // namespace gp
