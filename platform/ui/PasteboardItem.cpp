/*
 * Keeps the types and their data as a list of pairs searched from the front, which preserves
 * insertion order; setString() keeps each type unique.
 */
#include "platform/ui/PasteboardItem.h"

namespace gp {

bool PasteboardItem::setString(std::string type, std::string value) {
  if (type.empty()) return false;
  for (auto& [t, v] : entries_)
    if (t == type) {
      // Replaced in place, so the type keeps its position in types().
      v = std::move(value);
      return true;
    }
  entries_.emplace_back(std::move(type), std::move(value));
  return true;
}

std::optional<std::string> PasteboardItem::string(std::string_view type) const {
  for (const auto& [t, v] : entries_)
    if (t == type) return v;
  return std::nullopt;
}

std::vector<std::string> PasteboardItem::types() const {
  std::vector<std::string> out;
  for (const auto& entry : entries_) out.push_back(entry.first);
  return out;
}

}  // namespace gp
