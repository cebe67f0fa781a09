#include "app/core/standins/HeadlessFocusRing.h"

#include "app/settings/AppSettings.h"

namespace gp {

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
