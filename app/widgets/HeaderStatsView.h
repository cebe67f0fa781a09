#pragma once
// The band at the top of the session list: on the left the session count
// per status (main window) or the application's icon (popover, compact);
// on the right the session and weekly quota capsules of the latest usage
// snapshot; a hairline under it. A capsule whose percentage is unknown is
// hidden; when the band is too narrow for both, only one shows and a click
// slides it out for the other.
//
// Flipped: the band is laid out from its top edge down.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/core/model/UsageSnapshot.h"
#include "app/widgets/CountPill.h"
#include "app/widgets/HairlineView.h"
#include "app/widgets/QuotaCapsule.h"
#include "app/widgets/QuotaSwitcher.h"
#include "app/widgets/ResetText.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class HeaderStatsView : public View {
 public:
  static constexpr double kLogoSize = 20;
  static constexpr double kSlide = 24;

  explicit HeaderStatsView(WidgetContext& ctx, bool compact = false);

  // The count pill's total when there are no rows.
  std::string emptyText = "—";

  void update(const std::vector<SessionRow>& rows, const std::optional<UsageSnapshot>& usage);
  // The capsules' click: swaps the one that shows while collapsed.
  void quotaCapClicked();

  // The capsules' reset texts; `now` is the wall clock's reading.
  static std::string fmtResetIn(double resetsAt, double now) { return ResetText::fmtResetIn(resetsAt, now); }
  static ResetText::WeekRemaining weekRemaining(double resetsAt, double now, Lang lang) {
    return ResetText::weekRemaining(resetsAt, now, lang);
  }

  Size intrinsicContentSize() const override;
  void layout() override;
  // A click only asks for the swap; its first slide starts here.
  void updateLayer() override;

 private:
  double bandHeight() const;
  void slideCap(QuotaCapsule& cap, bool entering, std::function<void()> done);

  WidgetContext& ctx_;
  bool compact_;
  QuotaSwitcher switcher_;
  std::shared_ptr<ImageView> logoView_;
  std::shared_ptr<CountPill> countPill_;
  std::shared_ptr<QuotaCapsule> sessionCap_;
  std::shared_ptr<QuotaCapsule> weekCap_;
  std::shared_ptr<HairlineView> hairline_;
  bool updated_ = false;  // update() has run once
  std::optional<QuotaSwitcher::Swap> pendingSwap_;  // clicked, not yet sliding
  WeakPtrFactory<HeaderStatsView> weak_{this};  // last
};

}  // namespace gp
