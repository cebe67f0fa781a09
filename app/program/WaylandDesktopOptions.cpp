/*
 * Fills in the options for the KDE and GNOME backends from the program's own services. Both get
 * the same log, clock and process naming, and take over the opener they are given.
 */
#include "app/program/WaylandDesktopOptions.h"

#include <unistd.h>

#include "app/core/discovery/HostAppRegistry.h"
#include "app/core/model/EditorApp.h"
#include "app/program/InstancePlace.h"
#include "app/program/LinuxAppServices.h"
#include "platform/foundation/Files.h"

namespace gp {
namespace {

std::string ownProgram() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path without an error, so a result that fills the buffer may be
  // incomplete; the bare program name is used then, as on failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "glimmerpod";
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace

std::function<std::string(pid_t)> applicationIdentifier(LinuxAppServices& platform) {
  const ProcessTable& processes = platform.processes();
  // The process table is captured by reference and must outlive the returned function; the
  // registry is kept inside it.
  return [&processes, registry = HostAppRegistry::linuxDefaults()](pid_t pid) -> std::string {
    // Our own process is answered before the registry is asked; a process the registry cannot name
    // gives an empty string.
    if (pid == ::getpid()) return kAppBundleIdentifier;
    return registry.bundleIdOf(processes, pid).value_or("");
  };
}

wayland::KWinDesktopOptions kwinDesktopOptions(LinuxAppServices& platform, std::shared_ptr<Workspace> opener) {
  wayland::KWinDesktopOptions options;
  options.scriptFolder =
      files::joinPath(InstancePlace::forUser(platform.environment(), platform.home()).folder, "kwin");
  options.log = &platform.log();
  options.clock = &platform.mediaClock();
  options.opener = std::move(opener);
  options.identify = applicationIdentifier(platform);
  return options;
}

wayland::GnomeShellBackendOptions gnomeShellBackendOptions(LinuxAppServices& platform,
                                                           std::shared_ptr<Workspace> opener) {
  wayland::GnomeShellBackendOptions options;
  options.desktop.log = &platform.log();
  options.desktop.clock = &platform.mediaClock();
  options.desktop.opener = std::move(opener);
  options.desktop.identify = applicationIdentifier(platform);
  options.program = ownProgram();
  return options;
}

}  // namespace gp
