#pragma once
// When the animations of a layer tree next need a picture: each draws at the
// rate its motion needs (Animation::framesPerSecond), so a window holding
// only a slow pulse is drawn a few times a second, not at every frame the
// display could give. Layers that are hidden or fully transparent, with
// their subtrees, do not count. Main thread.
#include <optional>

#include "platform/graphics/Layer.h"

namespace gp {

// The media time after t at which the tree's picture should be drawn again
// for its animations: the soonest over the ones that run at t (t + 1 / their
// rate; t itself for one that wants every frame) and the beginnings of the
// ones that start later. One whose value rests over the coming interval (a
// wave between two crests) asks for the first picture of its rhythm
// (t + k / its rate) at or after its rest ends. None when no animation runs
// at or after t.
std::optional<double> nextAnimationFrame(const Layer& root, double t);

}  // namespace gp
