/*
 * Matches editor window titles to known projects by folder name. The history is read once into a
 * candidate list, and each title is then split into parts and looked up there. The result follows
 * the order of the window ids.
 */
#include "app/core/desktop/OpenProjectsWithoutSessions.h"

#include <algorithm>
#include <utility>

#include "app/core/ProjectHistoryStore.h"
#include "app/core/model/SessionRow.h"
#include "app/core/model/TitleSegments.h"
#include "app/settings/AppSettings.h"

namespace gp {

std::vector<std::string> openProjectsWithoutSessions(
    const std::map<std::uint32_t, std::string>& editorWindowTitles, ProjectHistoryStore& history,
    const AppSettings& settings, const std::set<std::string>& activeCwds) {
  if (editorWindowTitles.empty()) return {};

  std::vector<std::pair<std::string, std::string>> candidates;  // (folder name, path)
  for (ProjectHistoryEntry& entry : history.all()) {
    // The name has to be taken before the path is moved away.
    std::string name = lastPathComponent(entry.path);
    candidates.emplace_back(std::move(name), std::move(entry.path));
  }

  std::set<std::string> added;
  std::vector<std::string> result;
  for (const auto& [wid, title] : editorWindowTitles) {
    auto parts = titleSegments(title);
    if (parts.empty()) continue;
    const std::set<std::string> segments(parts.begin(), parts.end());
    // The candidates' order decides, not the title's: if the history lists /a/web before /a/api, a
    // title with the parts "api" and "web" gives /a/web.
    auto match = std::find_if(candidates.begin(), candidates.end(),
                              [&segments](const auto& c) { return segments.count(c.first) > 0; });
    if (match == candidates.end()) continue;
    const std::string& path = match->second;
    if (activeCwds.count(path) || added.count(path) || settings.isHidden(path)) continue;
    added.insert(path);
    result.push_back(path);
  }
  return result;
}

}  // namespace gp
