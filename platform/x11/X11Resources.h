#pragma once
// The X resources the desktop publishes on the root window (what `xrdb`
// loads): the one we read is Xft.dpi, which desktops set to scale
// applications on high-density screens.
#include <optional>
#include <string_view>

namespace gp {

// The Xft.dpi value of a resource string ("Xft.dpi:\t192\n…"); none when
// missing or not a positive number.
std::optional<double> xftDpi(std::string_view resources);
// Pixels per point for a dpi: 96 is 1; never below 1 nor above 4.
double scaleForDpi(std::optional<double> dpi);

}  // namespace gp
