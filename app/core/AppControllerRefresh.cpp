// The publish step of a refresh: the newest scan's result reaches every
// consumer on the main thread, through the publish pipeline composed here.
// Its order is the app's: the acknowledgements before anything reads the
// rows; the focus ring; the project history before the projects without
// sessions; the usage snapshot before the lists show it; the status capsule
// and its pulse's timer, kept only while a row works;
// attention (whose own steps run transitions before automatic jumps, and the
// reaction to a focused terminal before the "checking" marks are pruned);
// and the lists last, with the "checking" marks laid over, so a mark entered
// during this publish shows in it.
#include <set>

#include "app/core/AppController.h"
#include "app/core/desktop/OpenProjectsWithoutSessions.h"
#include "platform/foundation/ThreadChecks.h"

namespace gp {

void AppController::composePublishing() {
  publisher_.addTransform(acknowledgements_);
  publisher_.addObserver(*ring_);
  publisher_.addObserver([this](const std::vector<SessionRow>& rows) { recordProjects(rows); });
  publisher_.addObserver([this](const std::vector<SessionRow>&) { reloadUsage(); });
  publisher_.addObserver(*shell_);
  publisher_.addObserver([this](const std::vector<SessionRow>& rows) { keepTicking(rows); });
  publisher_.addObserver(changeLog_);
  publisher_.addObserver(*attention_);
  publisher_.addOverlay(checking_);
}

void AppController::applyScan(ScanResult result) {
  GP_CHECK_MAIN(services_.loop);
  editorCache_.update(result.seenWindows, result.liveWindows);
  publisher_.publish(std::move(result.rows));
}

void AppController::recordProjects(const std::vector<SessionRow>& rows) {
  if (!history_) return;
  std::vector<std::string> cwds;
  std::set<std::string> activeCwds;
  cwds.reserve(rows.size());
  for (const SessionRow& row : rows) {
    cwds.push_back(row.cwd);
    activeCwds.insert(row.cwd);
  }
  history_->record(cwds);
  model_.setEmptyProjects(
      openProjectsWithoutSessions(editorCache_.titles(), *history_, settings_, activeCwds));
}

void AppController::reloadUsage() {
  usage_ = probe_.load();
  // While a window shows, the quota is probed again at most every 75 s.
  if (shell_->isPopoverShown() || shell_->isMainWindowShown()) {
    (void)probe_.request(UsageProbe::kPublishMinAge);
  }
}

void AppController::renderLists(const std::vector<SessionRow>& shown) {
  model_.update(shown);
  shell_->renderRows(shown, usage_);
}

void AppController::renderRows() {
  GP_CHECK_MAIN(services_.loop);
  publisher_.renderAgain();
}

const std::vector<SessionRow>& AppController::rows() const {
  GP_CHECK_MAIN(services_.loop);
  return publisher_.rows();
}

std::vector<SessionRow> AppController::displayRows() const {
  GP_CHECK_MAIN(services_.loop);
  return publisher_.displayRows();
}

const std::optional<UsageSnapshot>& AppController::usage() const {
  GP_CHECK_MAIN(services_.loop);
  return usage_;
}

}  // namespace gp
