#pragma once
// The editors whose integrated terminal can host a session, by application
// identifier (their desktop files' names: code, cursor, windsurf). A session
// whose host is unknown reads as `vscode`.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/HeaderSource.h"

namespace gp {

enum class EditorApp { vscode, cursor, windsurf };

inline constexpr std::array<EditorApp, 3> allEditorApps{EditorApp::vscode, EditorApp::cursor,
                                                        EditorApp::windsurf};

// The identifier, which is also the command that opens files in the editor
// ("code").
std::string_view rawValue(EditorApp app);
// The editor's name as people know it ("VS Code").
std::string_view editorName(EditorApp app);
// The case whose identifier equals `raw` exactly (case-sensitive), or none.
std::optional<EditorApp> editorAppFromRawValue(std::string_view raw);
// The editor's extensions folder under `home`: home + "/.vscode/extensions" and
// so on; no trailing slash, not checked for existence.
std::string extDir(EditorApp app, std::string_view home);
// Every extensions folder under `home` the editor may load extensions from,
// extDir() first: for VS Code also VSCodium's, code-server's (at its default
// place) and the Flatpaks' own.
std::vector<std::string> extensionFolders(EditorApp app, std::string_view home);
HeaderSource headerSource(EditorApp app);

}  // namespace gp
