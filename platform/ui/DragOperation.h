#pragma once
// What a drag may do with its data, as a mask: the source says what it
// allows, the destination what it would do.
#include <cstdint>

namespace gp {

using DragOperation = uint32_t;
namespace dragop {
inline constexpr DragOperation kNone = 0;
inline constexpr DragOperation kCopy = 1;
inline constexpr DragOperation kMove = 16;
inline constexpr DragOperation kDelete = 32;
inline constexpr DragOperation kEvery = ~DragOperation{0};
}  // namespace dragop

}  // namespace gp
