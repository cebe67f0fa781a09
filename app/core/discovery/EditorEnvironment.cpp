#include "app/core/discovery/EditorEnvironment.h"

#include <array>
#include <map>
#include <string_view>

#include "platform/foundation/Files.h"

namespace gp {
namespace {

// The variables looked at; every other entry is skipped unread.
constexpr std::array<std::string_view, 11> kNames = {
    "TERM_PROGRAM",     "CURSOR_TRACE_ID",    "VSCODE_PROXY_URI",     "VSCODE_GIT_ASKPASS_NODE",
    "GIT_ASKPASS",      "VSCODE_GIT_ASKPASS_MAIN", "FLATPAK_ID",      "SNAP_NAME",
    "VSCODE_IPC_HOOK_CLI", "VSCODE_GIT_IPC_HANDLE", "VSCODE_INJECTION"};

using Values = std::map<std::string_view, std::string_view>;

Values knownValues(const std::vector<std::string>& entries) {
  Values out;
  for (const std::string& entry : entries) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    const std::string_view name(entry.data(), eq);
    for (std::string_view known : kNames) {
      // The first entry of a name wins, as getenv() finds it.
      if (name == known) out.try_emplace(known, std::string_view(entry).substr(eq + 1));
    }
  }
  return out;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isCodeServerFolder(std::string_view lowered) {
  return lowered == "code-server" || startsWith(lowered, "code-server-");
}

// The editor an install path lies in, by its folder names ("/usr/share/
// cursor/…", an AppImage's "/tmp/.mount_Cursor…/…", "…/code-server-4.9.1/…").
std::optional<EditorHost> editorOfPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string part = lower(path.substr(start, end - start));
    if (isCodeServerFolder(part)) return EditorHost{EditorApp::vscode, true};
    if (part == "cursor" || startsWith(part, ".mount_cursor")) return EditorHost{EditorApp::cursor, false};
    if (part == "windsurf" || startsWith(part, ".mount_windsurf")) return EditorHost{EditorApp::windsurf, false};
    if (part == "codium" || part == "vscodium" || startsWith(part, ".mount_vscodium"))
      return EditorHost{EditorApp::vscode, false};
    start = end + 1;
  }
  return std::nullopt;
}

// A package's own name (a Flatpak's application id, a Snap's name).
std::optional<EditorApp> editorOfPackage(std::string_view name) {
  const std::string id = lower(name);
  for (std::string_view vscode : {"com.visualstudio.code", "com.vscodium.codium", "code", "code-insiders", "codium"}) {
    if (id == vscode || startsWith(id, std::string(vscode) + ".") || startsWith(id, std::string(vscode) + "-"))
      return EditorApp::vscode;
  }
  if (id == "cursor" || startsWith(id, "com.cursor.")) return EditorApp::cursor;
  if (id == "windsurf" || startsWith(id, "com.exafunction.") || startsWith(id, "com.codeium.")) return EditorApp::windsurf;
  return std::nullopt;
}

}  // namespace

std::optional<EditorHost> editorFromEnvironment(const std::vector<std::string>& entries) {
  const Values v = knownValues(entries);
  auto has = [&](std::string_view name) {
    auto it = v.find(name);
    return it != v.end() && !it->second.empty();
  };
  auto value = [&](std::string_view name) {
    auto it = v.find(name);
    return it == v.end() ? std::string_view() : it->second;
  };

  std::optional<EditorApp> named;
  if (has("TERM_PROGRAM")) {
    const std::string program = lower(value("TERM_PROGRAM"));
    if (program == "vscode") named = EditorApp::vscode;
    else if (program == "cursor") named = EditorApp::cursor;
    else if (program == "windsurf") named = EditorApp::windsurf;
    else return std::nullopt;  // another terminal program shows the session
  }

  if (has("CURSOR_TRACE_ID")) return EditorHost{EditorApp::cursor, false};
  for (std::string_view path : {"VSCODE_GIT_ASKPASS_NODE", "GIT_ASKPASS", "VSCODE_GIT_ASKPASS_MAIN"}) {
    if (auto host = editorOfPath(value(path))) return host;
  }
  if (has("VSCODE_PROXY_URI")) return EditorHost{EditorApp::vscode, true};
  for (std::string_view package : {"FLATPAK_ID", "SNAP_NAME"}) {
    if (auto editor = editorOfPackage(value(package))) return EditorHost{*editor, false};
  }
  if (named) return EditorHost{*named, false};
  // Variables only an editor's terminal carries, where TERM_PROGRAM was lost
  // (a login shell's profile may reset it).
  if (has("VSCODE_IPC_HOOK_CLI") || has("VSCODE_GIT_IPC_HANDLE") || has("VSCODE_INJECTION"))
    return EditorHost{EditorApp::vscode, false};
  return std::nullopt;
}

bool isCodeServerCommand(const std::vector<std::string>& args) {
  auto isCodeServer = [](std::string_view arg) {
    if (isCodeServerFolder(lower(files::baseName(arg)))) return true;
    auto host = editorOfPath(arg);
    return host && host->inBrowser;
  };
  if (args.empty()) return false;
  if (isCodeServer(args[0])) return true;
  // `node <script>`: the script names it; any other program's first
  // argument is only its input (a file that may lie anywhere).
  const std::string program = lower(files::baseName(args[0]));
  return (program == "node" || program == "nodejs") && args.size() > 1 && isCodeServer(args[1]);
}

}  // namespace gp
