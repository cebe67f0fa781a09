// The publish step of a refresh: the newest scan's result reaches every
// consumer on the main thread, through the publish pipeline composed here,
// each step by name in the order it runs (PublishPipeline.h says why that
// order, and the way from a hook file to a drawn row).
#include <set>

#include "app/core/AppController.h"
#include "app/core/desktop/OpenProjectsWithoutSessions.h"
#include "platform/foundation/ThreadChecks.h"
#include "platform/system/WindowList.h"

namespace gp {

void AppController::composePublishing() {
  using Rows = PublishPipeline::Rows;
  publisher_.emplace(PublishPipeline::Steps{
      .acknowledgements = acknowledgements_,
      .focusRing = *ring_,
      .projectHistory = [this](const Rows& rows) { recordProjects(rows); },
      .usageSnapshot = [this](const Rows&) { reloadUsage(); },
      .capsule = *shell_,
      .capsuleTick = [this](const Rows& rows) { keepTicking(rows); },
      .changeLog = changeLog_,
      .attention = *attention_,
      .checking = checking_,
      .lists = [this](const Rows& shown) { renderLists(shown); }});
}

// The refresh pipeline's publish, on the main thread for the newest scan only.
void AppController::applyScan(ScanResult result) {
  GP_CHECK_MAIN(services_.loop);
  // One reading of the window list for the whole publish: its steps ask for
  // the front application and the windows more than once (the home, its
  // origin, the front session), and a raise among them reads again.
  const Subscription oneReading = services_.desktop.windowList->shareReads();
  editorCache_.update(result.seenWindows, result.liveWindows);
  publisher_->publish(std::move(result.rows));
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

// The publish's last step: the list model, then the shell's lists (in the
// program AppShell::renderRows, which reloads the popover's and the main
// window's lists where they show).
void AppController::renderLists(const std::vector<SessionRow>& shown) {
  model_.update(shown);
  shell_->renderRows(shown, usage_);
}

void AppController::renderRows() {
  GP_CHECK_MAIN(services_.loop);
  publisher_->renderAgain();
}

const std::vector<SessionRow>& AppController::rows() const {
  GP_CHECK_MAIN(services_.loop);
  return publisher_->rows();
}

std::vector<SessionRow> AppController::displayRows() const {
  GP_CHECK_MAIN(services_.loop);
  return publisher_->displayRows();
}

const std::optional<UsageSnapshot>& AppController::usage() const {
  GP_CHECK_MAIN(services_.loop);
  return usage_;
}

}  // namespace gp
