#pragma once
// The settings a desktop's settings manager publishes on its selection
// owner's _XSETTINGS_SETTINGS property: a byte-order mark, a serial, then
// typed records (integer, string, colour), each name and string padded to
// four bytes. Pure bytes in, values out; no display needed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp::x11 {

struct XSetting {
  enum class Type : uint8_t { Integer = 0, String = 1, Color = 2 };
  std::string name;
  Type type = Type::Integer;
  int32_t integer = 0;
  std::string text;
  std::array<uint16_t, 4> color{};  // red, green, blue, alpha
};

struct XSettings {
  uint32_t serial = 0;
  std::vector<XSetting> settings;
  // The string value of `name`; none when absent or of another type.
  std::optional<std::string> string(std::string_view name) const;
};

// Fails on a blob that is cut short, claims more than it holds, or carries
// an unknown record type; nothing of a broken blob is trusted.
Expected<XSettings> parseXSettings(std::string_view blob);

}  // namespace gp::x11
