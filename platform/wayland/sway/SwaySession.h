#pragma once
// Where the session's sway is reached and how its bar is set up, from the
// environment the session gives its programs.
#include <functional>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {
class Environment;
}

namespace gp::sway {

// The IPC socket SWAYSOCK names, else I3SOCK's (i3-compatible compositors);
// an error when neither is set.
Expected<std::string> sessionSocket(const Environment& environment);

// waybar's configuration, read when asked (it may change while we run), from
// the first of the places waybar looks in that has one; empty for none.
std::function<std::string()> waybarConfig(const Environment& environment);

}  // namespace gp::sway
