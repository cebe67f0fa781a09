/*
 * Moves a window number within a front-to-back list, adding it when absent.
 */
#include "platform/ui/StackingOrder.h"

#include <algorithm>

namespace gp {

void placeInStackingOrder(std::vector<uint32_t>& order, uint32_t number, ServerOrder place, uint32_t relativeTo) {
  // Erased before the search, because erasing would invalidate rel. Moving 9 above 7 in [5, 7, 9]
  // gives [5, 9, 7].
  std::erase(order, number);
  auto rel = std::find(order.begin(), order.end(), relativeTo);
  if (relativeTo == 0 || relativeTo == number || rel == order.end())
    order.insert(place == ServerOrder::Above ? order.begin() : order.end(), number);
  else
    order.insert(place == ServerOrder::Above ? rel : rel + 1, number);
}

}  // namespace gp
