#include "app/core/model/ModelLabel.h"

#include <vector>

#include "app/core/discovery/FileValues.h"
#include "platform/foundation/Text.h"

namespace gp {
namespace {

bool isInteger(std::string_view part) { return filevalues::parseInt64(part).has_value(); }

// First letter of each blank-separated word up, the rest down (ASCII letters;
// the text is already lower case).
std::string capitalizeWords(std::string_view s) {
  std::string out(s);
  bool atWordStart = true;
  for (char& c : out) {
    if (c == ' ' || c == '\t') {
      atWordStart = true;
      continue;
    }
    if (atWordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    atWordStart = false;
  }
  return out;
}

}  // namespace

std::string modelLabel(std::string_view id) {
  std::string lower = text::toLower(id);
  constexpr std::string_view prefix = "claude-";
  if (lower.compare(0, prefix.size(), prefix) != 0) return {};
  std::string_view rest = std::string_view(lower).substr(prefix.size());
  if (auto cut = rest.find("[1m]"); cut != std::string_view::npos) rest = rest.substr(0, cut);

  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (pos <= rest.size()) {
    std::size_t dash = rest.find('-', pos);
    if (dash == std::string_view::npos) dash = rest.size();
    if (dash > pos) parts.push_back(rest.substr(pos, dash - pos));
    pos = dash + 1;
  }
  // A trailing eight-digit date is not part of the version.
  if (!parts.empty() && parts.back().size() == 8 && isInteger(parts.back())) parts.pop_back();

  std::string_view family;
  std::string version;
  for (std::string_view part : parts) {
    if (isInteger(part)) {
      if (!version.empty()) version += '.';
      version += part;
    } else if (family.empty()) {
      family = part;
    }
  }
  if (family.empty()) return {};
  std::string out = capitalizeWords(family);
  if (!version.empty()) out += " " + version;
  return out;
}

}  // namespace gp
