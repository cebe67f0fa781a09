#pragma once
// The view tree of the popover's content, top to bottom inside the themed
// surface: the compact usage header, the list area (whatever height is left),
// the hidden-projects bar and the footer of buttons; the resize grip sits in
// the bottom-right corner above the surface. It only places what its
// controller built. Flipped. Main thread only.
#include <memory>

#include "app/shell/PopoverFooter.h"
#include "app/shell/ResizeGrip.h"
#include "app/shell/SurfaceColumn.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/HiddenBar.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class MenuPopoverView : public View {
 public:
  // Gaps of the column, in points.
  static constexpr double kHeaderTop = 12, kHeaderToList = 8, kListToBar = 4, kBarToFooter = 6, kFooterBottom = 8;
  static constexpr double kFooterInset = 10, kGripInset = 2;

  MenuPopoverView(WidgetContext& ctx, double width, std::shared_ptr<HeaderStatsView> header,
                  std::shared_ptr<View> list, std::shared_ptr<HiddenBar> hiddenBar,
                  std::shared_ptr<PopoverFooter> footer, std::shared_ptr<ResizeGrip> grip);

  void layout() override;

 private:
  std::unique_ptr<SurfaceColumn> surface_;
  std::shared_ptr<HeaderStatsView> header_;
  std::shared_ptr<View> list_;
  std::shared_ptr<HiddenBar> hiddenBar_;
  std::shared_ptr<PopoverFooter> footer_;
  std::shared_ptr<ResizeGrip> grip_;
};

}  // namespace gp
