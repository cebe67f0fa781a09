#pragma once
// One bar of the token chart: its tokens, the label under it (if any) and its
// hover text.
#include <cstdint>
#include <optional>
#include <string>

namespace gp {

struct ActivityBar {
  std::int64_t value = 0;
  std::optional<std::string> tick;
  std::string tip;
  bool operator==(const ActivityBar&) const = default;
};

}  // namespace gp
