#pragma once
// The two appearances a view can be drawn in.

namespace gp {

enum class Appearance { Light, Dark };

inline constexpr bool isDark(Appearance a) { return a == Appearance::Dark; }

}  // namespace gp
