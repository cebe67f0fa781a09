// The list model's display list and orders.
#include <algorithm>
#include <map>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/settings/Localization.h"
#include "app/settings/Status.h"

namespace gp {
namespace {

// Position of the first occurrence, or none.
std::optional<std::size_t> indexOf(const std::vector<std::string>& list, const std::string& s) {
  auto it = std::find(list.begin(), list.end(), s);
  if (it == list.end()) return std::nullopt;
  return static_cast<std::size_t>(it - list.begin());
}

// The one caller passes a word found among statusGroup's results, so the default stands for idle
// alone.
std::string groupLabel(const AppSettings& s, SessionStatus group) {
  switch (group) {
    case SessionStatus::needs: return L(s, "确认", "Needs Attention");
    case SessionStatus::done: return L(s, "完成", "Done");
    case SessionStatus::paused: return L(s, "暂停", "Paused");
    case SessionStatus::working: return L(s, "运行", "Running");
    default: return L(s, "闲置", "Idle");
  }
}

}  // namespace

SessionStatus statusGroup(SessionStatus status) {
  switch (status) {
    case SessionStatus::needs:
    case SessionStatus::done:
    case SessionStatus::paused:
    case SessionStatus::working: return status;
    default: return SessionStatus::idle;
  }
}

// Pins decide first, then the dragged order, then the path. With c pinned and the folder order b,
// a, the folders a, b, c, d come out as c, b, a, d.
bool ListModel::folderSortsBefore(const std::string& a, const std::string& b) const {
  auto pa = indexOf(pinnedFolders_, a), pb = indexOf(pinnedFolders_, b);
  if (pa && pb) return *pa < *pb;
  // Just one of the two is pinned here, and it goes first.
  if (pa || pb) return pa.has_value();
  auto oa = indexOf(folderOrder_, a), ob = indexOf(folderOrder_, b);
  if (oa && ob) return *oa < *ob;
  if (oa || ob) return oa.has_value();
  return a < b;
}

// Without a saved order the session number decides. With one, the listed terminals come first in
// that order and the others follow by number: for the list t2 and the rows t1, t2, t3 numbered 1
// to 3, the result is t2, t1, t3.
std::vector<SessionRow> ListModel::sortedSessions(std::vector<SessionRow> group,
                                                  const std::string& cwd) const {
  // Looked up with find, since this method is const and must not add an empty order, which would
  // also differ from having none.
  auto order = childOrder_.find(cwd);
  if (order == childOrder_.end()) {
    std::stable_sort(group.begin(), group.end(),
                     [](const SessionRow& a, const SessionRow& b) { return a.seq < b.seq; });
    return group;
  }
  const std::vector<std::string>& list = order->second;
  std::stable_sort(group.begin(), group.end(), [&](const SessionRow& a, const SessionRow& b) {
    auto ia = indexOf(list, a.tty), ib = indexOf(list, b.tty);
    if (ia && ib) return *ia < *ib;
    if (ia || ib) return ia.has_value();
    return a.seq < b.seq;
  });
  return group;
}

std::vector<SessionRow> ListModel::orderedSessions(const std::string& cwd) const {
  std::vector<SessionRow> group;
  for (const SessionRow& r : rows) {
    if (r.cwd == cwd) group.push_back(r);
  }
  return sortedSessions(std::move(group), cwd);
}

std::vector<std::string> ListModel::orderedFolders() const {
  // The set merges a folder that has several rows or is also among the empty projects.
  std::set<std::string> unique;
  for (const SessionRow& r : rows) unique.insert(r.cwd);
  unique.insert(emptyProjects.begin(), emptyProjects.end());
  std::vector<std::string> out(unique.begin(), unique.end());
  std::stable_sort(out.begin(), out.end(),
                   [this](const std::string& a, const std::string& b) { return folderSortsBefore(a, b); });
  return out;
}

// A desktop row wins wherever it stands, so the loop cannot stop at the first editor row. After
// that the first row without a terminal app decides by its editor.
HeaderSource ListModel::source(const std::string& forCwd) const {
  const SessionRow* firstEditorRow = nullptr;
  bool any = false;
  for (const SessionRow& r : rows) {
    if (r.cwd != forCwd) continue;
    if (r.isDesktop) return HeaderSource::desktop;
    any = true;
    if (!firstEditorRow && !r.terminalApp) firstEditorRow = &r;
  }
  if (firstEditorRow) return headerSource(firstEditorRow->editor);
  // Here the folder has only terminal rows, or none at all, in which case it reads as vscode.
  return any ? HeaderSource::terminal : HeaderSource::vscode;
}

// Agents follow their own row, and only when its terminal is in agentExpanded_. Each agent item
// holds a copy of the row, so it does not depend on rows staying unchanged.
void ListModel::appendRowItems(std::vector<DisplayItem>& out,
                               const std::vector<SessionRow>& group) const {
  for (const SessionRow& r : group) {
    out.push_back(DisplayItem{DisplayItem::Child{r}});
    if (!agentExpanded_.count(r.tty)) continue;
    for (const AgentInfo& a : r.agents) out.push_back(DisplayItem{DisplayItem::Agent{a, r}});
  }
}

std::vector<DisplayItem> ListModel::items() const {
  return settings_.sortMode() == AppSettings::SortMode::status ? statusItems() : projectItems();
}

// Walks the display order and not the map, so a group whose word is missing from that order is not
// listed. Pins and dragged orders play no part here.
std::vector<DisplayItem> ListModel::statusItems() const {
  std::map<SessionStatus, std::vector<SessionRow>> groups;
  for (const SessionRow& r : rows) groups[statusGroup(r.status)].push_back(r);
  std::vector<DisplayItem> out;
  for (SessionStatus word : settings_.statusDisplayOrder()) {
    auto g = groups.find(word);
    if (g == groups.end() || g->second.empty()) continue;
    // Moved out before the erase, which destroys the map's copy.
    std::vector<SessionRow> group = std::move(g->second);
    groups.erase(g);  // a word listed twice gets one header
    // Sessions of one project stay together, by session number within it.
    std::stable_sort(group.begin(), group.end(), [](const SessionRow& a, const SessionRow& b) {
      if (a.cwd != b.cwd) return a.cwd < b.cwd;
      return a.seq < b.seq;
    });
    DisplayItem::Header h;
    h.folder = groupLabel(settings_, word);
    h.kind = HeaderKind::forStatus(word);
    h.counts = {{word, static_cast<std::int64_t>(group.size())}};
    // Read straight from collapsed_, because the timed idle fold in isCollapsed applies to project
    // paths.
    h.collapsed = collapsed_.count(h.kind.collapseKey()) > 0;
    // Kept apart because h is moved into the list before the rows are added.
    bool collapsed = h.collapsed;
    out.push_back(DisplayItem{std::move(h)});
    if (!collapsed) appendRowItems(out, group);
  }
  return out;
}

std::vector<DisplayItem> ListModel::projectItems() const {
  std::map<std::string, std::vector<SessionRow>> groups;
  for (const SessionRow& r : rows) groups[r.cwd].push_back(r);
  // try_emplace leaves an existing group alone, so a project listed as empty that does have rows
  // keeps them.
  for (const std::string& p : emptyProjects) groups.try_emplace(p);
  std::vector<std::string> folders;
  for (const auto& [cwd, _] : groups) folders.push_back(cwd);
  std::stable_sort(folders.begin(), folders.end(),
                   [this](const std::string& a, const std::string& b) { return folderSortsBefore(a, b); });

  const std::vector<SessionStatus> order = settings_.statusDisplayOrder();
  std::vector<DisplayItem> out;
  for (const std::string& cwd : folders) {
    // Moving the group out is fine, as the map's keys are unique and each folder is visited once.
    std::vector<SessionRow> group = sortedSessions(std::move(groups[cwd]), cwd);
    DisplayItem::Header h;
    h.folder = lastPathComponent(cwd);
    h.kind = HeaderKind::project(cwd);
    if (group.empty()) {
      // A project without sessions still gets a header, with an idle count of 0 and folded
      // whatever the fold state says.
      h.counts = {{SessionStatus::idle, 0}};
      h.collapsed = true;
    } else {
      std::map<SessionStatus, std::int64_t> byBucket;
      // Counted by Status::bucket and not by statusGroup, which only the status view uses for its
      // groups.
      for (const SessionRow& r : group) ++byBucket[Status::bucket(r.status)];
      // Gives the counts in display order; a bucket with no rows gets no entry.
      for (SessionStatus word : order) {
        auto n = byBucket.find(word);
        if (n != byBucket.end() && n->second > 0) {
          h.counts.emplace_back(word, n->second);
          n->second = 0;  // a word listed twice counts once
        }
      }
      h.collapsed = isCollapsed(cwd);
    }
    bool collapsed = h.collapsed;
    out.push_back(DisplayItem{std::move(h)});
    if (!collapsed) appendRowItems(out, group);
  }
  return out;
}

}  // namespace gp
