#pragma once
// A set of changes to the desktop's settings database (dconf) in the form its
// writer service takes over the bus: the GVariant "a{smv}" of key paths and
// new values (none resets; a path ending in "/" resets everything under it),
// serialised as GVariant lays it out in memory, little-endian. dconf applies
// the whole set at once or not at all, so a keybinding and the list naming it
// never land apart.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace gp::wayland {

// A string ("s") or a list of strings ("as").
using DconfValue = std::variant<std::string, std::vector<std::string>>;

struct DconfChange {
  std::string path;  // "/org/…/key", or "/org/…/dir/" with no value
  std::optional<DconfValue> value;
};

std::vector<std::uint8_t> serialiseChangeset(const std::vector<DconfChange>& changes);

}  // namespace gp::wayland
