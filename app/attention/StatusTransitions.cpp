/*
 * Compares each published row with its remembered status and acts on the difference through the
 * toasts, the ring and the jumper. The reactions come first, then the memory is replaced by this
 * publish, and the automatic jump runs last. Sessions that leave the rows move to a bounded list,
 * from which they are taken when they return.
 */
#include "app/attention/StatusTransitions.h"

#include <algorithm>
#include <optional>

#include "app/attention/AttentionToasts.h"
#include "app/attention/CheckingFlow.h"
#include "app/attention/EditorProcess.h"
#include "app/attention/RingFlashes.h"
#include "app/attention/SessionJumper.h"
#include "app/attention/TransitionRules.h"
#include "app/settings/AppSettings.h"

namespace gp {
namespace {

// The first row that waits, by the user's priority of "needs" and "paused".
const SessionRow* nextWaiting(const std::vector<SessionRow>& rows, const std::vector<SessionStatus>& priority) {
  for (SessionStatus status : priority) {
    // With the priority done, paused, needs and rows A needs, B paused, the result is B: done is
    // skipped, and the status order counts before the row order. The pointer is into rows.
    if (!needsUser(status)) continue;
    for (const SessionRow& row : rows) {
      if (row.status == status) return &row;
    }
  }
  return nullptr;
}

}  // namespace

// A desktop row shows its whole cwd, another row only the last part: /home/me/app becomes app.
ToastRequest StatusTransitions::toastFor(const SessionRow& row, SessionStatus status, const AppSettings& settings) {
  return ToastRequest{row.isDesktop ? row.cwd : lastPathComponent(row.cwd),
                      row.taskTitle.empty() ? row.title : row.taskTitle, row.badgeMode(settings), status, row.id()};
}

void StatusTransitions::notify(const std::vector<SessionRow>& rows) {
  bool autoJump = false;
  if (primed_) {
    for (const SessionRow& row : rows) {
      const std::string id = row.id();
      auto last = lastStatus_.find(id);
      std::optional<SessionStatus> old = last == lastStatus_.end() ? std::nullopt : std::optional(last->second);
      if (!old) {
        // Back after leaving the rows: as it was when it left.
        auto back = std::find_if(departed_.begin(), departed_.end(), [&](const auto& d) { return d.first == id; });
        if (back != departed_.end()) {
          old = back->second;
          // The entry is used up: from here on lastStatus_ remembers the session again.
          departed_.erase(back);
        }
      }
      const TransitionReaction r = reactionTo(old, row.status, resolvedNeeds_.contains(id));
      // Several answered sessions in one publish still lead to a single jump, made after the loop.
      autoJump = autoJump || r.autoJump;
      if (r.dismissRing) p_.ring.dismissIfTarget(row.shellPid);
      switch (r.resolved) {
        case TransitionReaction::Resolved::insert: resolvedNeeds_.insert(id); break;
        case TransitionReaction::Resolved::erase: resolvedNeeds_.erase(id); break;
        case TransitionReaction::Resolved::keep: break;
      }
      if (r.resolveToast) p_.toasts.resolve(id);
      if (r.forceDismissToast) p_.toasts.forceDismiss(id);
      if (r.flashInterrupted) flashInterrupted(row);
      if (r.raise == TransitionReaction::Toast::needs) raise(row, SessionStatus::needs);
      if (r.raise == TransitionReaction::Toast::done) raise(row, SessionStatus::done);
    }
  }

  p_.toasts.retain();
  std::set<std::string> ids;
  std::map<std::string, SessionStatus> next;
  for (const SessionRow& row : rows) {
    std::string id = row.id();
    ids.insert(id);
    next[std::move(id)] = row.status;  // a later row with the same id wins
  }
  // A session that leaves loses its resolved mark; only its status is kept for a return.
  std::erase_if(resolvedNeeds_, [&](const std::string& id) { return !ids.contains(id); });
  for (const auto& [id, status] : lastStatus_) {
    if (next.contains(id)) continue;
    std::erase_if(departed_, [&](const auto& d) { return d.first == id; });
    // Past 256 entries the oldest go first, and a session dropped that way counts as new if it
    // comes back.
    departed_.emplace_back(id, status);
  }
  while (departed_.size() > kDepartedKept) departed_.pop_front();
  lastStatus_ = std::move(next);
  primed_ = true;
  // Runs after the new statuses are stored, so a notify reached from within the jump would compare
  // with this publish and not repeat its reactions.
  if (autoJump) autoJumpToNextNeeds(rows);
}

void StatusTransitions::raise(const SessionRow& row, SessionStatus status) {
  // The click comes later, when the published rows may be gone, so the callback owns a copy of the
  // row. A click on a done toast jumps without entering checking.
  p_.toasts.show(toastFor(row, status, p_.settings), weak_.bind([row, status](StatusTransitions& t) {
    t.p_.jumper.focus(row, "toast");
    if (status == SessionStatus::needs) t.p_.checking.enterChecking(row);
  }));
}

void StatusTransitions::flashInterrupted(const SessionRow& row) {
  // A pane ring needs a known shell and, below, a running editor; without either the flash is
  // dropped.
  if (!p_.settings.highlightsEnabled() || row.shellPid <= 0) return;
  const auto editor = editorProcessOf(p_.workspace, row);
  if (!editor) return;
  RingFlashes::PaneRing ring;
  ring.editorPid = editor->pid;
  ring.shellPid = row.shellPid;
  ring.status = SessionStatus::paused;
  ring.editorDesktopId = editor->desktopId;
  ring.caption = RingCaption::of(row, p_.settings);
  ring.rowId = row.id();
  p_.ring.flashInterrupted(ring);
}

void StatusTransitions::autoJumpToNextNeeds(const std::vector<SessionRow>& rows) {
  if (!p_.settings.autoJumpNextNeeds()) return;
  const SessionRow* target = nextWaiting(rows, p_.settings.jumpPriority());
  // When the front window already shows the target, neither the jump nor checking starts.
  if (!target || p_.jumper.frontmostIsSession(*target)) return;
  const SessionRow row = *target;  // the jump may reach back into the rows
  p_.jumper.focusAutomatically(row, "an answered session");
  p_.checking.enterChecking(row);
}

}  // namespace gp
