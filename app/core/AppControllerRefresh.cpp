// The publish step of a refresh: the newest scan's result reaches every
// consumer on the main thread, in an order each one relies on (acknowledgement
// before anything reads the rows, the project history before the projects
// without sessions, the transitions before the automatic jumps, the lists
// last).
#include <set>

#include "app/core/AppController.h"
#include "app/core/desktop/OpenProjectsWithoutSessions.h"

namespace gp {

void AppController::applyScan(ScanResult result) {
  editorCache_.update(result.seenWindows, result.liveWindows);
  rows_ = attention_->applyAck(std::move(result.rows));
  ring_->updateAlwaysOn(rows_);
  ring_->refreshLiveCaption(rows_);

  std::vector<std::string> cwds;
  std::set<std::string> activeCwds;
  cwds.reserve(rows_.size());
  for (const SessionRow& row : rows_) {
    cwds.push_back(row.cwd);
    activeCwds.insert(row.cwd);
  }
  if (history_) {
    history_->record(cwds);
    model_.setEmptyProjects(
        openProjectsWithoutSessions(editorCache_.titles(), *history_, settings_, activeCwds));
  }

  usage_ = probe_.load();
  if (shell_->isPopoverShown() || shell_->isMainWindowShown()) {
    (void)probe_.request(UsageProbe::kPublishMinAge);
  }
  shell_->updateButton(rows_);
  attention_->notifyTransitions(rows_);
  changeLog_.publish(rows_);
  attention_->trackHome(rows_);
  attention_->maybeIdleAutoJump(rows_);
  attention_->maybeAutoReturn(rows_);
  attention_->dismissFocusedToast(rows_);
  attention_->pruneChecking(rows_);

  // The lists show the transient "checking" marks; rows_ keeps the plain statuses.
  std::vector<SessionRow> shown = attention_->applyChecking(rows_);
  model_.update(shown);
  shell_->renderRows(shown, usage_);
}

}  // namespace gp
