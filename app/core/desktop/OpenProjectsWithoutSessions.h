#pragma once
// Project folders open in an editor window without a live session, offered to
// the list model as empty projects so they can still be shown and opened. A
// window names its project in its title ("main.c — myproj — Visual Studio
// Code"); a recent project whose folder name is one of the title's parts is
// the window's project. Main thread, right after the publish step updated the
// editor-window cache.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace gp {

class AppSettings;
class ProjectHistoryStore;

// Visits the windows in ascending window id. For each window only the first
// recent project (in the history's order) whose folder name matches is
// considered: it is skipped when it has a session (`activeCwds`), is hidden or
// was already offered, and then the window offers nothing. Each path comes
// once. The history is read only when some window is known.
std::vector<std::string> openProjectsWithoutSessions(
    const std::map<std::uint32_t, std::string>& editorWindowTitles, ProjectHistoryStore& history,
    const AppSettings& settings, const std::set<std::string>& activeCwds);

}  // namespace gp
