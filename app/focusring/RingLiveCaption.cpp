// The live caption: a shown caption that stays up for ever follows its
// session's row at every refresh (status, colour, style, texts, badge) and
// goes when the row goes.
#include <algorithm>

#include "app/core/model/SessionRow.h"
#include "app/focusring/OneShotRing.h"
#include "app/settings/AppSettings.h"

namespace gp {

void OneShotRing::refreshLiveCaption(const std::vector<SessionRow>& rows) {
  const AppSettings& settings = services_.settings;
  // A row is named by its id when the arming gave one, else by its shell.
  const bool followsRow = !armed_.rowId.empty() || armed_.target > 0;
  if (!settings.highlightsEnabled() || settings.captionDuration() != AppSettings::CaptionDuration::forever ||
      !armed_.drawsCaption || !followsRow || !display_.isShown() || !shown_.ringRect) {
    return;
  }
  const auto row = std::find_if(rows.begin(), rows.end(), [this](const SessionRow& r) {
    return armed_.rowId.empty() ? r.shellPid == armed_.target : r.id() == armed_.rowId;
  });
  if (row == rows.end()) {
    dismiss();
    return;
  }
  const RingLook look = ringLook(settings, row->status);
  RingCaption caption = RingCaption::of(*row, settings);
  if (row->status == shown_.status && look.accent == shown_.look.accent && caption == armed_.caption) return;
  armed_.status = row->status;
  armed_.caption = std::move(caption);
  armed_.drawsRing = armed_.ringEligible && look.style != AppSettings::RingStyle::off;
  shown_.status = row->status;
  shown_.look = look;
  // The timeout, the listeners and the follow loop stay as they are.
  display_.redraw(presentation(*shown_.ringRect, look));
}

}  // namespace gp
