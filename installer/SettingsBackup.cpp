/*
 * Saves bytes the caller has already read under a time-stamped name beside the settings file, and
 * reports success only after comparing the copy.
 */
#include "installer/SettingsBackup.h"

#include <algorithm>
#include <cerrno>

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Files.h"

namespace gp::installer {

std::string backupName(const std::string& settingsPath, double now) {
  std::string stamp = datefmt::iso8601UTC(now);
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  return std::string(files::baseName(settingsPath)) + ".bak-" + stamp;
}

Expected<std::string> backUpSettings(const std::string& settingsPath, std::string_view bytes, double now) {
  // Two backups within one second get the same name; the second then fails at writeNew instead of
  // replacing the first.
  const std::string name = backupName(settingsPath, now);
  const std::size_t slash = settingsPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : settingsPath.substr(0, slash);
  const std::string path = files::joinPath(folder, name);
  if (auto written = files::writeNew(path, bytes, 0600); !written) return written.error();
  // Only a copy read back whole lets the original be replaced.
  auto check = files::readFile(path, bytes.size() + 1, files::Links::refuse);
  // The read allows one byte more than was written, so a file that is too long cannot pass as
  // equal.
  if (!check || *check != bytes) {
    (void)files::remove(path);
    return makeError("cannot back up " + settingsPath + ": the copy " + path + " does not read back the same",
                     EIO);
  }
  return path;
}

}  // namespace gp::installer
