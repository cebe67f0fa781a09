#pragma once
// Our key codes (a key's place on the keyboard, as stored hot keys number
// them) and the kernel's for the same place (linux/input-event-codes.h),
// which X key codes and xkb keymaps go by (plus 8). Pure.
#include <cstdint>
#include <optional>

namespace gp {

// None for a code no key has.
std::optional<std::uint16_t> kernelKeyCodeFor(std::uint32_t keyCode);
// None for a kernel key we have no code for.
std::optional<std::uint16_t> keyCodeFromKernel(std::uint32_t kernelKeyCode);

}  // namespace gp
