/*
 * Raises the window of a project by narrowing down in steps: a running editor, its cached titles,
 * the title that matches the folder names, then a way to raise that window. raise() tries the
 * cached accessibility element first, the workspace's raise by window number second, and a raise
 * checked on the jump queue last. Each step that fails falls back to something coarser, down to
 * activating the whole application or opening the folder through the channel. raiseInBrowser()
 * does the same job from the window list, without the title cache. Every decision is logged, so a
 * jump can be followed in the log.
 */
#include "app/attention/EditorWindowRaiser.h"

#include <cerrno>

#include "app/attention/BrowserWindows.h"
#include "app/attention/CachedWindowRaise.h"
#include "app/attention/EditorChannel.h"
#include "app/attention/EditorWindowMatch.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/Accessibility.h"
#include "platform/system/WindowList.h"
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
  const std::string desktopId(rawValue(editor));
  p_.log.log("GP jump:", "raiseEditorWindow cwd=" + cwd + " editor=" + desktopId);
  auto apps = p_.workspace.runningApplications(desktopId);
  if (apps.empty()) {
    p_.log.log("GP jump:", "no " + desktopId + " running → open");
    (void)p_.channel.open(cwd, desktopId);  // a failure is in the log
    return;
  }
  // With several processes of one editor the first is used for activation, while the candidates
  // below are chosen by editor alone, not by pid.
  const pid_t pid = apps.front().pid;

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
    bringEditorForward(pid, cwd, desktopId);
    return;
  }
  const auto components = folderComponents(cwd, p_.home);
  // A session in the home folder itself has no components; it skips the matching and takes the
  // plain activation below, just like a project no title names.
  auto wid = components.empty() ? std::nullopt : matchProjectWindow(components, candidates);
  if (!wid) {
    p_.log.log("GP jump:", "NO title matched components=" + joined(components, ",") + " → plain activate");
    (void)p_.workspace.activate(pid, ActivateIgnoringOtherApps);
    return;
  }
  const std::string number = std::to_string(*wid);
  std::optional<AXElement> unread;  // an element the main thread could not ask
  if (auto element = p_.cache.element(*wid)) {
    // A cached element may have come to stand for another window, so it is raised only when it
    // reports the very number the title matched.
    auto reported = p_.accessibility.windowNumber(*element);
    if (reported && *reported == *wid) {
      p_.log.log("GP jump:", "matched wid=" + number + " → cached-AX raise");
      queueCachedWindowRaise(p_.jumpQueue, p_.accessibility, *element, pid);
      return;
    }
    // Not being able to ask proves nothing about the element: it stays in the cache and is kept in
    // `unread` for a later try. Any other error, or a different number, counts as stale.
    if (!reported && axErrorOf(reported.error()) == AXError::CannotComplete) {
      // AT-SPI asks other applications only off the main thread; the window
      // list knows the window by the same number.
      p_.log.log("GP jump:", "wid=" + number + " tree not readable here (" + reported.error().message +
                                 ") → window raise");
      unread = *element;
    } else {
      p_.log.log("GP jump:", "wid=" + number + " cached AX element is STALE → evict + window raise");
      // Evicted so that the next jump doesn't test the same dead element again; this jump goes on
      // with the number alone.
      p_.cache.evictElement(*wid);
    }
  } else if (!p_.cache.listedOnly(*wid)) {
    p_.log.log("GP jump:", "matched wid=" + number + " but no cached AX element → window raise");
  }
  auto raised = p_.workspace.raiseWindow(*wid);
  if (raised) {
    p_.log.log("GP jump:", "matched wid=" + number + " → window raise");
    return;
  }
  p_.log.log("GP jump:", "matched wid=" + number + " window raise failed (" + raised.error().message + ")");
  // ENOSYS alone leads to the queue, and only with an element that couldn't be read. After any
  // other failure, or with a stale or absent element, the editor is brought forward as a whole.
  if (unread && raised.error().code == ENOSYS) {
    // The window list's service raises no single window here: the element
    // is checked and raised on the jump queue, where the tree answers.
    p_.log.log("GP jump:", "wid=" + number + " → cached-AX raise on the jump queue");
    (void)p_.workspace.activate(pid, ActivateIgnoringOtherApps);
    // The window number goes along because the element hasn't been checked yet; the queued work
    // does the comparison that failed here.
    queueCheckedWindowRaise(p_.jumpQueue, p_.accessibility, *unread, pid, *wid);
    return;
  }
  bringEditorForward(pid, cwd, desktopId);
}

bool EditorWindowRaiser::showsWindow(pid_t pid) const {
  for (const WindowInfo& w : p_.windows.windows(WindowList::Option::All)) {
    if (w.ownerPid == pid && w.layer == 0) return true;
  }
  return false;
}

void EditorWindowRaiser::bringEditorForward(pid_t pid, const std::string& cwd, const std::string& desktopId) {
  // Activating a process without windows would leave the user with nothing to look at, so the
  // folder is opened instead.
  if (showsWindow(pid)) {
    p_.log.log("GP jump:", "pid=" + std::to_string(pid) + " → activate");
    (void)p_.workspace.activate(pid, ActivateIgnoringOtherApps);
    return;
  }
  p_.log.log("GP jump:", "pid=" + std::to_string(pid) + " shows no window → open");
  (void)p_.channel.open(cwd, desktopId);  // a failure is in the log
}

std::optional<pid_t> EditorWindowRaiser::raiseInBrowser(const std::string& cwd) {
  p_.log.log("GP jump:", "raiseInBrowser cwd=" + cwd);
  // The whole window list is passed with the folder names, deepest first; `why` in the result
  // serves the log line only.
  auto found = browserWindowShowing(p_.windows.windows(WindowList::Option::All), folderComponents(cwd, p_.home));
  if (!found) {
    p_.log.log("GP jump:", "no browser window shows code-server → the extension alone");
    return std::nullopt;
  }
  const std::string number = std::to_string(found->number);
  if (auto raised = p_.workspace.raiseWindow(found->number)) {
    p_.log.log("GP jump:", "browser wid=" + number + " (" + found->why + ") → window raise");
  } else {
    p_.log.log("GP jump:", "browser wid=" + number + " window raise failed (" + raised.error().message +
                               ") → activate");
    (void)p_.workspace.activate(found->ownerPid, ActivateIgnoringOtherApps);
  }
  // The pid is returned even when the window raise failed and the browser was merely activated:
  // none means only that no window was found.
  return found->ownerPid;
}

}  // namespace gp
