#pragma once
// Where a click on the tray's item happened, as a desktop tells it where the
// tray host does not: the point in root pixels and, when the desktop says,
// the screen edge the panel holding the tray lies along.
#include <functional>
#include <optional>

namespace gp {

enum class PanelEdge { Top, Bottom, Left, Right };

struct TrayClickPoint {
  int x = 0, y = 0;
  std::optional<PanelEdge> edge;
};

// From the point the host gave (within its bar, on some desktops) to the
// point on the screen.
using TrayClickPlace = std::function<TrayClickPoint(int x, int y)>;

}  // namespace gp
