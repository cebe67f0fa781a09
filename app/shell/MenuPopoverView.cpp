/*
 * Lays the popover out from both ends: the header hangs from the top, the footer and the hidden
 * bar stack up from the bottom, and the list takes the space between. The controller decides the
 * total size; layout() only divides it.
 */
#include "app/shell/MenuPopoverView.h"

#include <algorithm>

#include "app/settings/Theme.h"

namespace gp {

MenuPopoverView::MenuPopoverView(WidgetContext& ctx, double width, std::shared_ptr<HeaderStatsView> header,
                                 std::shared_ptr<View> list, std::shared_ptr<HiddenBar> hiddenBar,
                                 std::shared_ptr<PopoverFooter> footer, std::shared_ptr<ResizeGrip> grip)
    : View(Rect::make(0, 0, width, 360)), header_(std::move(header)), list_(std::move(list)),
      hiddenBar_(std::move(hiddenBar)), footer_(std::move(footer)), grip_(std::move(grip)) {
  setFlipped(true);
  layer()->name = "menuPopover";
  surface_ = std::make_unique<SurfaceColumn>(*this, ctx.settings(), Theme::popoverRadius(ctx.settings()));
  View& column = surface_->column();
  column.addSubview(header_);
  column.addSubview(list_);
  column.addSubview(hiddenBar_);
  column.addSubview(footer_);
  // Added to this view after the surface is made, not to the column, so the grip keeps its corner
  // apart from the column's content.
  addSubview(grip_);
}

void MenuPopoverView::layout() {
  View::layout();
  const Size size = bounds().size;
  surface_->fill(bounds());
  // The list reaches further out than the header by the cell inset, so cards inset by that much
  // line up with the header's edges.
  const double pad = Theme::pad, listInset = Theme::pad - Theme::cardCellInset;
  const double w = size.width;

  const double headerH = header_->intrinsicContentSize().height;
  header_->setFrame(Rect::make(pad, kHeaderTop, std::max(0.0, w - 2 * pad), headerH));
  const double footerH = footer_->intrinsicContentSize().height;
  const double footerTop = size.height - kFooterBottom - footerH;
  footer_->setFrame(Rect::make(kFooterInset, footerTop, std::max(0.0, w - 2 * kFooterInset), footerH));
  // A hidden bar takes no height, but the gaps on both sides of it remain.
  const double barH = hiddenBar_->isHidden() ? 0 : std::max(0.0, hiddenBar_->intrinsicContentSize().height);
  const double barTop = footerTop - kBarToFooter - barH;
  hiddenBar_->setFrame(Rect::make(pad, barTop, std::max(0.0, w - 2 * pad), barH));
  const double listTop = kHeaderTop + headerH + kHeaderToList;
  // In a popover too short for everything the list alone shrinks, down to zero and never to a
  // negative height.
  list_->setFrame(Rect::make(listInset, listTop, std::max(0.0, w - 2 * listInset),
                             std::max(0.0, barTop - kListToBar - listTop)));
  grip_->setFrame(Rect::make(w - kGripInset - ResizeGrip::kSize, size.height - kGripInset - ResizeGrip::kSize,
                             ResizeGrip::kSize, ResizeGrip::kSize));
}

}  // namespace gp
