/*
 * Stacks the window's parts by hand, with each frame worked out from the one before. The
 * constructor builds the subview tree once, layout() computes the frames from the top down and
 * from the bottom edge up, and the tab host gets what is left between. setPane() swaps a single
 * pane without running a whole layout.
 */
#include "app/shell/MainWindowView.h"

#include <algorithm>
#include <utility>

#include "app/settings/Theme.h"
#include "platform/ui/Window.h"

namespace gp {

MainWindowView::MainWindowView(WidgetContext& ctx, Parts parts) : parts_(std::move(parts)) {
  setFlipped(true);
  layer()->name = "mainWindow";
  surface_ = std::make_unique<SurfaceColumn>(*this, ctx.settings(), Theme::windowRadius(ctx.settings()));
  tabHost_ = std::make_shared<View>();
  tabHost_->setFlipped(true);
  tabHost_->layer()->name = "tabHost";
  View& column = surface_->column();
  column.addSubview(parts_.logo);
  column.addSubview(parts_.title);
  column.addSubview(parts_.header);
  column.addSubview(tabHost_);
  column.addSubview(parts_.tabBar);
  for (const auto& pane : parts_.panes) tabHost_->addSubview(pane);
}

void MainWindowView::setPane(std::size_t index, std::shared_ptr<View> pane) {
  // A bad index, a null pane or the pane already there changes nothing. Hidden states are not
  // touched, so which pane shows stays up to the caller.
  if (index >= parts_.panes.size() || !pane || parts_.panes[index] == pane) return;
  const std::shared_ptr<View> old = std::exchange(parts_.panes[index], std::move(pane));
  old->removeFromSuperview();
  tabHost_->addSubview(parts_.panes[index]);
  parts_.panes[index]->setFrame(Rect::ofSize(tabHost_->frame().size));
}

// Zero unless this view is its window's content view. With bounds 600 high and a layout rect
// ending at 572, the inset is 28.
double MainWindowView::titlebarInset() const {
  auto* window = dynamic_cast<Window*>(host());
  if (!window || window->contentView() != this) return 0;
  return std::max(0.0, bounds().size.height - window->contentLayoutRect().maxY());
}

void MainWindowView::layout() {
  View::layout();
  const Size size = bounds().size;
  surface_->fill(bounds());
  const double pad = Theme::pad, w = size.width;

  const Size title = parts_.title->intrinsicContentSize();
  const double titleX = pad + AppLogoMark::kSize + kLogoToTitle;
  // The upper bound is floored at zero because std::clamp needs it no lower than the lower bound,
  // even in a very narrow window.
  parts_.title->setFrame(Rect::make(titleX, titlebarInset() + pad, std::clamp(title.width, 0.0, std::max(0.0, w - pad - titleX)),
                                    title.height));
  const Rect t = parts_.title->frame();
  // Centred on the title's middle, so the title's frame must be set first.
  parts_.logo->setFrame(Rect::make(pad, t.midY() - AppLogoMark::kSize / 2, AppLogoMark::kSize, AppLogoMark::kSize));
  const double headerH = parts_.header->intrinsicContentSize().height;
  parts_.header->setFrame(Rect::make(pad, t.maxY() + kTitleToHeader, std::max(0.0, w - 2 * pad), headerH));

  const double barH = BottomTabBar::kHeight;
  parts_.tabBar->setFrame(Rect::make(0, size.height - barH, w, barH));
  const double tabTop = parts_.header->frame().maxY() + kHeaderToTabs;
  tabHost_->setFrame(Rect::make(0, tabTop, w, std::max(0.0, size.height - barH - tabTop)));
  const Rect area = Rect::ofSize(tabHost_->frame().size);
  for (const auto& pane : parts_.panes) pane->setFrame(area);
}

}  // namespace gp
