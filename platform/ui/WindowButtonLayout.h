#pragma once
// Where a titled window's close and minimise buttons sit, as the desktop
// lays out its own title bars. The desktop says so in a decoration layout
// ("menu:minimize,maximize,close": the buttons left of the colon go on the
// left, those after it on the right, each side in the order given; names
// we have no button for are passed over). Without one, or with one that
// names neither button, both sit on the right, minimise then close. Pure.
#include <string_view>
#include <vector>

namespace gp {

enum class WindowButton { Close, Minimize };

struct WindowButtonLayout {
  std::vector<WindowButton> left;   // from the left edge inwards
  std::vector<WindowButton> right;  // left to right, ending at the right edge

  static WindowButtonLayout standard();
  static WindowButtonLayout fromDecorationLayout(std::string_view layout);
  bool operator==(const WindowButtonLayout&) const = default;
};

}  // namespace gp
