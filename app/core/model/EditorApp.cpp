/*
 * Maps each editor to its identifier, display name, extension folders and header source, and an
 * identifier back to its editor. The lookup back goes through rawValue, and extensionFolders
 * starts from extDir, so each spelling is kept in one place.
 */
#include "app/core/model/EditorApp.h"

namespace gp {

std::string_view rawValue(EditorApp app) {
  switch (app) {
    case EditorApp::vscode: return "code";
    case EditorApp::cursor: return "cursor";
    case EditorApp::windsurf: return "windsurf";
  }
  return {};
}

std::string_view editorName(EditorApp app) {
  switch (app) {
    case EditorApp::vscode: return "VS Code";
    case EditorApp::cursor: return "Cursor";
    case EditorApp::windsurf: return "Windsurf";
  }
  return {};
}

std::optional<EditorApp> editorAppFromRawValue(std::string_view raw) {
  // An editor left out of allEditorApps would not be found here, even with an identifier in
  // rawValue.
  for (EditorApp app : allEditorApps) {
    if (rawValue(app) == raw) return app;
  }
  return std::nullopt;
}

std::string extDir(EditorApp app, std::string_view home) {
  std::string_view dot;
  switch (app) {
    case EditorApp::vscode: dot = ".vscode"; break;
    case EditorApp::cursor: dot = ".cursor"; break;
    case EditorApp::windsurf: dot = ".windsurf"; break;
  }
  // Home is joined as given: "/h" gives "/h/.vscode/extensions", and a trailing slash would be
  // doubled.
  std::string out(home);
  out += '/';
  out += dot;
  out += "/extensions";
  return out;
}

std::vector<std::string> extensionFolders(EditorApp app, std::string_view home) {
  std::vector<std::string> out{extDir(app, home)};
  // Cursor and Windsurf have the one folder from extDir.
  if (app != EditorApp::vscode) return out;
  for (std::string_view folder : {"/.vscode-oss/extensions", "/.local/share/code-server/extensions",
                                  "/.var/app/com.visualstudio.code/data/vscode/extensions",
                                  "/.var/app/com.vscodium.codium/data/codium/extensions"}) {
    out.push_back(std::string(home) + std::string(folder));
  }
  return out;
}

HeaderSource headerSource(EditorApp app) {
  switch (app) {
    case EditorApp::vscode: return HeaderSource::vscode;
    case EditorApp::cursor: return HeaderSource::cursor;
    case EditorApp::windsurf: return HeaderSource::windsurf;
  }
  // Reached only by a value outside the enum.
  return HeaderSource::vscode;
}

}  // namespace gp
