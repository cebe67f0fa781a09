#pragma once
// The two pseudo-folders under which the desktop app's windows are listed.
// Neither begins with "/", so no real folder can collide with them.
#include <string_view>

namespace gp {

inline constexpr std::string_view desktopCwd = "Claude App";
inline constexpr std::string_view desktopDesignCwd = "Claude Design";

inline bool isDesktopCwd(std::string_view cwd) {
  return cwd == desktopCwd || cwd == desktopDesignCwd;
}

}  // namespace gp
