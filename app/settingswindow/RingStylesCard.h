#pragma once
// The "Per-status styles" card of the Highlights section: a row per status
// with a pop-up of the ring styles, and under the rows a strip where the
// ring of the status being edited plays around a mock terminal, again and
// again, with the real ring view and the user's caption settings.
//
// A pick stores the style at once and makes its status the edited one; a
// click on a status's name makes it the edited one. Either restarts the
// preview, so the ring shown is always the latest choice, from its start.
// The preview plays only while the tab is in view, the strip is scrolled
// into sight, the card is unfolded, highlights are on and the edited status
// has a style (a ring built out of sight would redraw the whole window every
// few seconds for nobody); it loops on one
// one-shot timer (the ring's lifetime and half a second) and keeps at most
// one ring and one timer. The header folds the card, which stops the
// preview; unfolding restarts it. The edited status and the fold survive
// leaving the tab. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/settingswindow/RingPreviewStrip.h"
#include "app/settingswindow/RingStyleRow.h"
#include "app/settingswindow/SettingsCard.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class RingStylesCard : public View, public SettingsCard {
 public:
  static constexpr double kHeaderHeight = 46;
  static constexpr double kRowsTop = 48;
  static constexpr double kCollapsedHeight = 52;
  static constexpr double kBottom = 12;
  static constexpr double kReplayPause = 0.5;  // after a ring ends, before the next

  explicit RingStylesCard(WidgetContext& ctx);
  ~RingStylesCard() override;

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;
  void cardDidAppear() override;
  void cardDidDisappear() override;
  void settingsDidChange() override;
  void highlightsDidChange(bool enabled) override;
  void cardSightDidChange(const Rect& shown) override;

  // The user's actions.
  void toggleExpand();
  void pickStatus(SessionStatus status);
  // A title of the status's pop-up; one that names no style does nothing.
  void pickStyle(SessionStatus status, const std::string& title);

  // (Re)starts the preview from the beginning, or just stops it when it may
  // not play; stopPreview() takes the ring and the timer away.
  void replayPreview();
  void stopPreview();
  void highlightActiveRow();

  bool isExpanded() const { return expanded_; }
  SessionStatus editingStatus() const { return editing_; }
  double expandedHeight() const;
  RingStyleRow& row(SessionStatus status) const { return *rows_.at(status); }
  const std::vector<std::shared_ptr<View>>& body() const { return body_; }
  RingPreviewStrip& strip() const { return *strip_; }
  View& header() const { return *header_; }
  Label& chevron() const { return *chevron_; }
  bool replayPending() const { return timer_.isValid(); }

  void layout() override;

 private:
  WidgetContext& ctx_;
  bool inView_ = false;
  bool stripSeen_ = false;  // some of the strip is scrolled into sight
  bool expanded_ = true;
  SessionStatus editing_ = SessionStatus::working;
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<View> header_;
  std::shared_ptr<Label> title_, subtitle_, chevron_;
  std::map<SessionStatus, std::shared_ptr<RingStyleRow>> rows_;
  std::shared_ptr<RingPreviewStrip> strip_;
  std::vector<std::shared_ptr<View>> body_;
  LoopHandle timer_;
  // The strip's size the playing ring was built for.
  std::optional<Size> ringBuiltFor_;
  WeakPtrFactory<RingStylesCard> weak_{this};  // last
};

}  // namespace gp
