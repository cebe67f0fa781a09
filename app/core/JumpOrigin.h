#pragma once
// A place to return to after jumps: an application, its window and, for an
// editor, the terminal that was focused in it.
#include <cstdint>

#include "platform/system/AXElement.h"

namespace gp {

struct JumpOrigin {
  std::int32_t pid = 0;        // the application's process
  std::uint32_t wid = 0;       // its window, 0 when unknown
  AXElement window;            // its focused window's element, when known
  std::int32_t shellPid = 0;   // the shell named by the active-terminal token, 0 when none
};

}  // namespace gp
