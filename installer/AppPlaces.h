#pragma once
// The app's pieces outside its own folder: the link on the PATH, its icon in
// the user's hicolor icon theme, and the old Applications install that an
// install or uninstall clears away. Each says what it did; none touches
// anything that is not ours.
#include <optional>
#include <string>
#include <vector>

#include "installer/InstallPaths.h"
#include "platform/foundation/Expected.h"

namespace gp::installer {

// The icon theme sizes the app ships a picture for (apps/glimmerpod.png in
// "<n>x<n>"), besides scalable/apps/glimmerpod.svg.
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// Each icon file's path inside an icon theme folder.
std::vector<std::string> iconFiles();

// Points programLink() at the installed program, replacing a link that was
// there; a file or folder of someone else's under that name is left and
// the failure says so.
Expected<void> linkProgram(const InstallPaths& paths);
// True when our link was there and is gone; a link elsewhere or a file stays.
Expected<bool> removeProgramLink(const InstallPaths& paths);

// Copies the icon files found in `themeSource` (a hicolor tree) into the
// user's icon theme; how many were copied.
Expected<int> installIcons(const std::string& themeSource, const InstallPaths& paths);
// True when any of our icon files was there and is gone.
Expected<bool> removeIcons(const InstallPaths& paths);

// Removes the Glimmerpod.app folders earlier versions installed, and the
// home Applications folder when that leaves it empty. True when one was there.
Expected<bool> removeOldInstalls(const InstallPaths& paths);

}  // namespace gp::installer
