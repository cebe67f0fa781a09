#include "tests/support/standins/HeadlessFocusRing.h"

#include "app/settings/AppSettings.h"
#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/ThreadChecks.h"

namespace gp {

HeadlessFocusRing::HeadlessFocusRing(const AppSettings& settings, std::shared_ptr<SerialQueue> queue)
    : settings_(settings), queue_(std::move(queue)) {}

void HeadlessFocusRing::prewarm() {
  // The real ring readies each running editor's accessibility here; without
  // a desktop to ready, the work only marks that it ran where it belongs.
  // A task runs only while its queue lives, so the queue may be named plainly.
  queue_->async([queue = queue_.get(), done = prewarmed_] {
    GP_CHECK_QUEUE(*queue);
    done->store(true);
  });
}

void HeadlessFocusRing::published(const std::vector<SessionRow>& rows) {
  updateAlwaysOn(rows);
  refreshLiveCaption(rows);
}

void HeadlessFocusRing::updateAlwaysOn(const std::vector<SessionRow>& rows) {
  if (!settings_.highlightsEnabled() || !settings_.ringAlwaysOn()) return;
  std::set<std::string> next;
  for (const SessionRow& row : rows) {
    // Rings go around editor terminals: not the desktop app, not a terminal app.
    if (!row.isDesktop && !row.terminalApp) next.insert(row.id());
  }
  alwaysOn_ = std::move(next);
}

void HeadlessFocusRing::showCaption(std::int32_t shellPid) {
  captionShell_ = shellPid;
  captionRow_.clear();
}

void HeadlessFocusRing::refreshLiveCaption(const std::vector<SessionRow>& rows) {
  if (!captionShell_ || !settings_.highlightsEnabled()) return;
  if (settings_.captionDuration() != AppSettings::CaptionDuration::forever) return;
  for (const SessionRow& row : rows) {
    if (row.shellPid == *captionShell_) {
      captionRow_ = row.id();
      return;
    }
  }
  captionShell_.reset();  // its shell is gone: the ring and caption go too
  captionRow_.clear();
}

}  // namespace gp
