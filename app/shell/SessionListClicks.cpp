// The session list under the mouse and the keyboard: what a click on each
// kind of row does, the keyboard pin over the group headers, the pin of the
// focused terminal's session, and lifting and scrolling to the pin.
#include <algorithm>

#include "app/shell/ChildCell.h"
#include "app/shell/HeaderCell.h"
#include "app/shell/SessionListView.h"

namespace gp {

// Rows outside items_ are ignored. A press on a part of a row, the agent badge or the chevron,
// folds or unfolds; a press elsewhere on a session or project row jumps.
void SessionListView::rowClicked() {
  const int row = table_->clickedRow();
  if (row < 0 || row >= static_cast<int>(items_.size())) return;
  // The parts of a row are hit-tested where the press went down, on the
  // cell the table shows (none is made for it).
  const Point press = table_->lastClickInWindow();
  View* cell = table_->viewAtRow(row, false);
  const DisplayItem item = items_[static_cast<size_t>(row)];  // a refresh below replaces items_
  if (const auto* c = item.child()) {
    auto* childCell = dynamic_cast<ChildCell*>(cell);
    // Without a cell on screen the badge cannot be hit, so the click counts as one on the row
    // itself and jumps.
    if (c->row.bgAgents > 0 && childCell && childCell->agentBadgeHit(press)) {
      model_.toggleAgentExpanded(c->row.tty);
      refreshItems();
    } else if (onJump) {
      onJump(c->row);
    }
  } else if (const auto* a = item.agent()) {
    if (onJump) onJump(a->parent);
  } else if (const auto* h = item.header()) {
    const std::optional<std::string> cwd = h->kind.projectCwd();
    auto* headerCell = dynamic_cast<HeaderCell*>(cell);
    // A header without a project has nowhere to jump to, so its whole row toggles; a project
    // header toggles only on its chevron.
    if (!cwd || (headerCell && headerCell->chevronHit(press)))
      toggleCollapse(h->kind.collapseKey());
    else
      jumpToPriority(*cwd);
  }
}

void SessionListView::toggleCollapse(const std::string& key) {
  model_.toggleCollapse(key);
  refreshItems();
}

// Jumps to the first session that needs attention, else the first that is done, else the first in
// order. For idle, done, needs that is the third; for idle, done it is the second.
void SessionListView::jumpToPriority(const std::string& cwd) {
  if (!onJump) return;
  const std::vector<SessionRow> sessions = model_.orderedSessions(cwd);
  if (sessions.empty()) {
    // A project shown without sessions: what a jump there does is the owner's business.
    SessionRow placeholder;
    placeholder.title = placeholder.folder = lastPathComponent(cwd);
    placeholder.cwd = cwd;
    placeholder.status = SessionStatus::idle;
    onJump(placeholder);
    return;
  }
  // Status is the outer loop, so a needs session late in the order still beats an earlier done
  // one.
  for (SessionStatus status : {SessionStatus::needs, SessionStatus::done}) {
    auto it = std::find_if(sessions.begin(), sessions.end(), [status](const SessionRow& r) { return r.status == status; });
    if (it != sessions.end()) return onJump(*it);
  }
  onJump(sessions.front());
}

// Steps through the headers shown now and stops at the ends. With headers A, B, C and no pin, +1
// starts at A and -1 at C; from C, +1 stays on C. A pinned key that is no longer shown starts over
// in the same way.
void SessionListView::moveKeyboardSelection(int delta) {
  std::vector<std::string> headers;
  for (const DisplayItem& item : items_)
    if (const auto* h = item.header()) headers.push_back(h->kind.collapseKey());
  if (headers.empty()) return;
  const int count = static_cast<int>(headers.size());
  int index = delta > 0 ? 0 : count - 1;
  if (pinnedHeaderKey_) {
    auto it = std::find(headers.begin(), headers.end(), *pinnedHeaderKey_);
    if (it != headers.end()) index = std::clamp(static_cast<int>(it - headers.begin()) + delta, 0, count - 1);
  }
  kbActive_ = true;
  pinnedHeaderKey_ = headers[static_cast<size_t>(index)];
  // Only one pin holds at a time: applyPin and activateKeyboardSelection look at the header key
  // first, so a pid left here would come back once the key is cleared.
  pinnedShellPid_ = 0;
  applyPin(true);
}

// True means the pinned header or session was found, even if no onJump is set; false means there
// is no pin or its target is gone.
bool SessionListView::activateKeyboardSelection() {
  if (pinnedHeaderKey_) {
    const std::string key = *pinnedHeaderKey_;
    auto it = std::find_if(items_.begin(), items_.end(), [&key](const DisplayItem& item) {
      return item.isHeader() && item.header()->kind.collapseKey() == key;
    });
    if (it == items_.end()) return false;
    const std::optional<std::string> cwd = it->header()->kind.projectCwd();
    if (cwd)
      jumpToPriority(*cwd);
    else
      toggleCollapse(key);
    return true;
  }
  if (pinnedShellPid_ > 0) {
    const std::int32_t pid = pinnedShellPid_;
    // Searched in the model's rows, not in items_, so a session inside a folded group can still be
    // reached.
    auto it = std::find_if(model_.rows.begin(), model_.rows.end(), [pid](const SessionRow& r) { return r.shellPid == pid; });
    if (it == model_.rows.end()) return false;
    if (onJump) onJump(*it);
    return true;
  }
  return false;
}

// Takes the pin over from the keyboard. With kbActive_ off, the pin gives way to a hovered row; a
// pid that is zero, negative or unknown clears the pin.
void SessionListView::focusSession(std::int32_t shellPid) {
  kbActive_ = false;
  pinnedHeaderKey_.reset();
  const bool known = shellPid > 0 && std::any_of(model_.rows.begin(), model_.rows.end(),
                                                  [shellPid](const SessionRow& r) { return r.shellPid == shellPid; });
  if (!known) {
    pinnedShellPid_ = 0;
    applyPin(false);
    return;
  }
  pinnedShellPid_ = shellPid;
  // When the group had to be expanded, items_ does not show the session yet, so the list is
  // refreshed rather than searched as it stands.
  if (model_.expandGroup(shellPid))
    refreshItems();
  else
    applyPin(false);
}

// Turns the pin, kept as a key or pid, into a row of the present items_, so it has to run again
// whenever items_ changes.
void SessionListView::applyPin(bool scroll) {
  if (!pinnedHeaderKey_ && pinnedShellPid_ <= 0) {
    table_->setPinnedRow(-1, false);
    // Forgotten so that pinning the same target later scrolls to it again.
    lastScrolledTarget_.reset();
    return;
  }
  const KBTarget target =
      pinnedHeaderKey_ ? KBTarget::header(*pinnedHeaderKey_) : KBTarget::child(pinnedShellPid_);
  int row = -1;
  for (size_t i = 0; i < items_.size() && row < 0; ++i) {
    const DisplayItem& item = items_[i];
    if (target.kind == KBTarget::Kind::header) {
      if (const auto* h = item.header(); h && h->kind.collapseKey() == target.key) row = static_cast<int>(i);
    } else if (const auto* c = item.child(); c && c->row.shellPid == target.shellPid) {
      row = static_cast<int>(i);
    }
  }
  if (row < 0) {
    // Not shown (folded or filtered away): the pin stays, without a lift.
    table_->setPinnedRow(-1, kbActive_);
    // scrollPinOnce_ keeps its value here, so a scroll it asks for waits until the row is shown.
    return;
  }
  table_->setPinnedRow(row, kbActive_);
  // An unchanged target is not scrolled to again unless asked for; otherwise each refresh would
  // pull the list back from where the user scrolled it.
  if (!scroll && !scrollPinOnce_ && lastScrolledTarget_ == target) return;
  table_->scrollRowToVisible(row);
  scrollPinOnce_ = false;
  lastScrolledTarget_ = target;
}

}  // namespace gp
