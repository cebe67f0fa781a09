#include "app/attention/EditorWindowRaiser.h"

#include "app/attention/CachedWindowRaise.h"
#include "app/attention/EditorChannel.h"
#include "app/attention/EditorWindowMatch.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/Accessibility.h"
#include "platform/system/Workspace.h"

namespace gp {
namespace {

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

}  // namespace

void EditorWindowRaiser::raise(const std::string& cwd, EditorApp editor) {
  const std::string bundleId(rawValue(editor));
  p_.log.log("GP jump:", "raiseEditorWindow cwd=" + cwd + " editor=" + bundleId);
  auto apps = p_.workspace.runningApplications(bundleId);
  if (apps.empty()) {
    p_.log.log("GP jump:", "no " + bundleId + " running → open");
    p_.channel.open(cwd, bundleId);
    return;
  }
  const pid_t pid = apps.front().pid;
  auto activate = [&] { (void)p_.workspace.activate(pid, ActivateIgnoringOtherApps); };

  // The cache is ordered by window id: the candidates come in ascending id.
  std::vector<WindowTitle> candidates;
  std::vector<std::string> listed;
  for (const auto& [wid, title] : p_.cache.titles()) {
    if (p_.cache.editor(wid) != editor) continue;
    candidates.push_back({wid, title});
    listed.push_back("[" + std::to_string(wid) + ":" + title + "]");
  }
  p_.log.log("GP jump:", "pid=" + std::to_string(pid) + " cached windows=" +
                             std::to_string(candidates.size()) + " → " + joined(listed, " "));
  if (candidates.empty()) {
    activate();
    return;
  }
  const auto components = folderComponents(cwd, p_.home);
  auto wid = components.empty() ? std::nullopt : matchProjectWindow(components, candidates);
  if (!wid) {
    p_.log.log("GP jump:", "NO title matched components=" + joined(components, ",") + " → plain activate");
    activate();
    return;
  }
  const std::string number = std::to_string(*wid);
  if (auto element = p_.cache.element(*wid)) {
    auto reported = p_.accessibility.windowNumber(*element);
    if (reported && *reported == *wid) {
      p_.log.log("GP jump:", "matched wid=" + number + " → cached-AX raise");
      queueCachedWindowRaise(p_.jumpQueue, p_.accessibility, *element, pid);
      return;
    }
    p_.log.log("GP jump:", "wid=" + number + " cached AX element is STALE → evict + fallback");
    p_.cache.evictElement(*wid);
  } else if (p_.cache.listedOnly(*wid)) {
    // A title from the window list: the window server raises the window.
    auto raised = p_.workspace.raiseWindow(*wid);
    if (raised) {
      p_.log.log("GP jump:", "matched wid=" + number + " → window raise");
      return;
    }
    p_.log.log("GP jump:", "matched wid=" + number + " window raise failed (" + raised.error().message +
                               ") → open fallback");
  } else {
    p_.log.log("GP jump:", "matched wid=" + number + " but no cached AX element → open fallback");
  }
  p_.channel.open(cwd, bundleId);
}

}  // namespace gp
