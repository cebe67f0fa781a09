#pragma once
// A copy of a settings file that is about to be rebuilt from nothing, kept
// beside it under "<name>.bak-<UTC time>" so the user's bytes are never lost.
#include <string>
#include <string_view>

#include "platform/foundation/Expected.h"

namespace gp::installer {

// "settings.json.bak-2026-12-14T13-05-00Z" for `settingsPath` ".../settings.json":
// the moment `now` (seconds since 1970) to the second, with "-" for ":".
std::string backupName(const std::string& settingsPath, double now);

// Writes `bytes` (what was read from `settingsPath`) to a new file of that
// name in the same folder, mode 0600, flushed to disk, and reads it back to
// check it. Never writes through a link and never replaces an existing file.
// Returns the backup's path; on any failure nothing is left behind.
Expected<std::string> backUpSettings(const std::string& settingsPath, std::string_view bytes, double now);

}  // namespace gp::installer
