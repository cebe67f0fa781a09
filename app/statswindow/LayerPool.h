#pragma once
// Keeps a container layer holding exactly n sublayers made by one factory,
// reusing those already there, so a chart that redraws with new data builds
// only the layers it lacks.
#include <cstddef>
#include <memory>

#include "platform/graphics/Layer.h"

namespace gp {

template <typename L, typename Make>
void fitSublayers(Layer& container, std::size_t n, Make make) {
  while (container.sublayers().size() > n) container.sublayers().back()->removeFromSuperlayer();
  while (container.sublayers().size() < n) container.addSublayer(make());
}

// Sublayer i of the container, as the type the factory made.
template <typename L>
L& sublayerAt(Layer& container, std::size_t i) {
  return static_cast<L&>(*container.sublayers()[i]);
}

inline std::shared_ptr<Layer> containerLayer(Layer& host, const char* name) {
  auto l = Layer::create();
  l->name = name;
  l->anchorPoint = {0, 0};
  host.addSublayer(l);
  return l;
}

}  // namespace gp
