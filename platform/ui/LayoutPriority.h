#pragma once
// Layout priorities: 1000 must hold; anything lower is a wish that gives way
// to every higher one.

namespace gp {

enum class LayoutAxis { Horizontal, Vertical };

namespace priority {
inline constexpr double kRequired = 1000;
inline constexpr double kDefaultHigh = 750;  // compression resistance by default
inline constexpr double kStayPut = 500;      // a root view keeps its size unless pushed harder
inline constexpr double kDefaultLow = 250;   // content hugging by default
inline constexpr double kFittingSize = 50;   // how hard fitting pulls a view's size to nothing
}  // namespace priority

}  // namespace gp
