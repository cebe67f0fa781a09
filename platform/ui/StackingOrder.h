#pragma once
// Moving one window in a front-to-back list of window numbers, as window
// servers order them.
#include <cstdint>
#include <vector>

#include "platform/ui/WindowServer.h"

namespace gp {

// Puts `number` directly above or below `relativeTo`; relativeTo 0, or one
// not in the list, means the front or the back of everything.
void placeInStackingOrder(std::vector<uint32_t>& order, uint32_t number, ServerOrder place, uint32_t relativeTo);

}  // namespace gp
