#pragma once
// Lets a view's card shadows and lifts spill beyond its bounds: its layer
// stops masking to its bounds.
#include "platform/ui/View.h"

namespace gp {

inline void letShadowsEscape(View& view) { view.layer()->masksToBounds = false; }

}  // namespace gp
