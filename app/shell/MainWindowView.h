#pragma once
// The main window's view tree inside the themed surface: the header (app
// mark, title, statistics header) under the transparent title bar, the tab
// area with its four panes filling it (one shown at a time), and the bottom
// tab bar along the bottom edge. It only places what its controller built.
// Flipped. Main thread only.
#include <memory>
#include <vector>

#include "app/shell/AppLogoMark.h"
#include "app/shell/SurfaceColumn.h"
#include "app/widgets/BottomTabBar.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class MainWindowView : public View {
 public:
  // Gaps in points.
  static constexpr double kLogoToTitle = 8, kTitleToHeader = 10, kHeaderToTabs = 8;

  struct Parts {
    std::shared_ptr<AppLogoMark> logo;
    std::shared_ptr<Label> title;
    std::shared_ptr<HeaderStatsView> header;
    std::shared_ptr<BottomTabBar> tabBar;
    std::vector<std::shared_ptr<View>> panes;  // in tab order
  };

  MainWindowView(WidgetContext& ctx, Parts parts);

  View& tabHost() const { return *tabHost_; }
  // Puts `pane` in the place of the tab's pane so far (a pane built the
  // first time its tab is asked for takes the place of an empty one).
  void setPane(std::size_t index, std::shared_ptr<View> pane);
  void layout() override;

 private:
  // The height the window's title bar covers at the top.
  double titlebarInset() const;

  std::unique_ptr<SurfaceColumn> surface_;
  std::shared_ptr<View> tabHost_;
  Parts parts_;
};

}  // namespace gp
