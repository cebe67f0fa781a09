#pragma once
// Terminal names as the status hook and discovery write them: the device's
// path below /dev without its slashes ("pts3" for /dev/pts/3). A name comes
// from files other programs write, so it is checked before it goes anywhere
// near a command or a device path.
#include <optional>
#include <string>
#include <string_view>

namespace gp {

// Not empty, at most 32 characters, ASCII letters and digits only.
bool isPlainTerminalName(std::string_view name);
// The device of a plain name: "pts3" → "/dev/pts/3", "tty2" → "/dev/tty2";
// none for a name that is not plain.
std::optional<std::string> terminalDevicePath(std::string_view name);

}  // namespace gp
