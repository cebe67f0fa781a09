/*
 * Connects to the X11 display and then replaces the program's desktop services with the
 * connection's own. Nothing is replaced until the connection succeeds, so a failure leaves the
 * earlier services untouched. The alert sounds are the exception: they are built here and not
 * taken from the connection.
 */
#include "app/program/X11DesktopWiring.h"

#include <unistd.h>

#include "app/core/AppServices.h"
#include "app/core/discovery/HostAppRegistry.h"
#include "app/core/model/EditorApp.h"
#include "app/program/LinuxAppServices.h"
#include "app/program/WaylandDesktopOptions.h"
#include "platform/system/PlayerSounds.h"

namespace gp {

Expected<std::unique_ptr<X11SystemServices>> useX11DesktopServices(LinuxAppServices& platform,
                                                                   const std::string& display, double scale) {
  X11SystemOptions options;
  options.display = display;
  options.scale = scale;
  const ProcessTable& processes = platform.processes();
  options.identify = applicationIdentifier(platform);
  // Editors open folders through their command-line launchers.
  options.launcher = [](const std::string& bundleId) -> std::optional<std::vector<std::string>> {
    auto editor = editorAppFromRawValue(bundleId);
    // An identifier that is no known editor gives no command line, which is different from an
    // empty one.
    if (!editor) return std::nullopt;
    switch (*editor) {
      case EditorApp::vscode: return std::vector<std::string>{"code"};
      case EditorApp::cursor: return std::vector<std::string>{"cursor"};
      case EditorApp::windsurf: return std::vector<std::string>{"windsurf"};
    }
    return std::nullopt;
  };
  // The options are moved into the connection, so they must be complete by now.
  auto connected = X11SystemServices::connect(platform.loop(), processes, std::move(options));
  if (!connected) return connected.error();
  DesktopServices& desktop = platform.desktopServices();
  desktop.windowList = (*connected)->windowList();
  desktop.spaces = (*connected)->spaces();
  desktop.workspace = (*connected)->workspace();
  desktop.hotKeys = (*connected)->hotKeys();
  desktop.idleTime = (*connected)->idleTime();
  desktop.scriptRunner = (*connected)->scriptRunner();
  desktop.beeper = (*connected)->beeper();
  desktop.keyNames = (*connected)->keyNames();
  desktop.sounds = std::make_shared<PlayerSounds>(platform.loop(), platform.log(),
                                                  PlayerSoundsOptions::fromEnvironment(platform.environment()));
  // The caller receives the connection object itself, while the desktop services keep what its
  // getters returned.
  return std::move(*connected);
}

}  // namespace gp
