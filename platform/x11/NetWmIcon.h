#pragma once
// A window's icon as window managers, taskbars and pagers read it: the
// _NET_WM_ICON cardinals, one picture after another, each its width, its
// height, then its pixels as straight ARGB row by row. Several sizes, so a
// taskbar at 16 px and a switcher at 64 px each take one drawn for it rather
// than shrinking a large one themselves.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/Image.h"

namespace gp {

inline constexpr int kNetWmIconSizes[] = {16, 24, 32, 48, 64, 128};

// `icon` at each of `sizes` no larger than it (at least the smallest one).
// Empty for an empty icon.
std::vector<uint32_t> netWmIconData(const Image& icon, std::span<const int> sizes = kNetWmIconSizes);

}  // namespace gp
