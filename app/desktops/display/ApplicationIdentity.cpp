/*
 * Translates between processes, application identifiers and commands: a pid to its identifier
 * through a registry, an identifier to an editor's launcher, and this process to the path of its
 * executable.
 */
#include "app/desktops/display/ApplicationIdentity.h"

#include <unistd.h>

#include "app/core/AppServices.h"
#include "app/core/discovery/HostAppRegistry.h"
#include "app/core/model/EditorApp.h"

namespace gp {

// The returned function owns its registry but only refers to the process table, which must outlive
// it.
std::function<std::string(pid_t)> applicationIdentifier(const ProcessTable& processes) {
  return [&processes, registry = HostAppRegistry::linuxDefaults()](pid_t pid) -> std::string {
    if (pid == ::getpid()) return kAppId;
    return registry.desktopIdOf(processes, pid).value_or("");
  };
}

std::optional<std::vector<std::string>> editorLauncher(const std::string& applicationId) {
  auto editor = editorAppFromRawValue(applicationId);
  if (!editor) return std::nullopt;
  switch (*editor) {
    case EditorApp::vscode: return std::vector<std::string>{"code"};
    case EditorApp::cursor: return std::vector<std::string>{"cursor"};
    case EditorApp::windsurf: return std::vector<std::string>{"windsurf"};
  }
  return std::nullopt;
}

std::string ownProgramPath() {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
  // counts as failure; a 20-byte path passes and the buffer shrinks to 20.
  if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "glimmerpod";
  buffer.resize(static_cast<std::size_t>(n));
  return buffer;
}

}  // namespace gp
