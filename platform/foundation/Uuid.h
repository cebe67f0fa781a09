#pragma once
// Random (version 4) UUIDs in upper-case canonical text:
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gp {

// Fresh bytes from the kernel's random source every call.
std::string newUuid();

// The text of 16 bytes, with the version and variant bits set for v4.
std::string uuidV4Text(std::array<std::uint8_t, 16> bytes);

// True for 36 characters of 8-4-4-4-12 hexadecimal digits (either case).
bool isUuidText(std::string_view text);

}  // namespace gp
