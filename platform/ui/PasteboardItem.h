#pragma once
// One item on a drag (or any in-process) pasteboard: data under type names
// such as "public.utf8-plain-text" or an application's own reverse-DNS type.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gp {

class PasteboardItem {
 public:
  // Adds or replaces the data of one type; false for an empty type.
  bool setString(std::string type, std::string value);
  std::optional<std::string> string(std::string_view type) const;
  // In the order first set.
  std::vector<std::string> types() const;
  bool hasType(std::string_view type) const { return string(type).has_value(); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace gp
