/*
 * Names the kind a value holds by using the variant's index as a position in a table of words.
 */
#include "platform/system/AXValue.h"

namespace gp {

const char* axValueKindName(const AXValue& value) {
  static constexpr const char* kNames[] = {"text", "flag",    "number",       "point",    "size",
                                           "rect", "element", "element list", "text list"};
  // Checks the count only; the words must also stay in the order of the variant's alternatives.
  static_assert(std::size(kNames) == std::variant_size_v<AXValue>);
  return kNames[value.index()];
}

}  // namespace gp
