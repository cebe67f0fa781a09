#include "app/shell/MenuPopoverView.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "app/widgets/Surfaces.h"

namespace gp {

MenuPopoverView::MenuPopoverView(WidgetContext& ctx, double width, std::shared_ptr<HeaderStatsView> header,
                                 std::shared_ptr<View> list, std::shared_ptr<HiddenBar> hiddenBar,
                                 std::shared_ptr<PopoverFooter> footer, std::shared_ptr<ResizeGrip> grip)
    : View(Rect::make(0, 0, width, 360)), header_(std::move(header)), list_(std::move(list)),
      hiddenBar_(std::move(hiddenBar)), footer_(std::move(footer)), grip_(std::move(grip)) {
  setFlipped(true);
  layer()->name = "menuPopover";
  const AppSettings& s = ctx.settings();
  const double radius = Theme::popoverRadius(s);
  background_ = std::make_shared<OpaquePane>(s, radius);
  background_->layer()->name = "background";
  surface_ = surfacePane(s, VisualEffectMaterial::HUDWindow, radius);
  surface_->layer()->name = "surface";
  // The surface keeps its own orientation; the column inside it stacks from the top.
  column_ = std::make_shared<View>();
  column_->setFlipped(true);
  column_->layer()->name = "column";
  addSubview(background_);
  addSubview(surface_);
  surface_->addSubview(column_);
  column_->addSubview(header_);
  column_->addSubview(list_);
  column_->addSubview(hiddenBar_);
  column_->addSubview(footer_);
  addSubview(grip_);
}

void MenuPopoverView::layout() {
  View::layout();
  const Size size = bounds().size;
  const Rect all = Rect::ofSize(size);
  background_->setFrame(all);
  surface_->setFrame(all);
  column_->setFrame(all);
  const double pad = Theme::pad, listInset = Theme::pad - Theme::cardCellInset;
  const double w = size.width;

  const double headerH = header_->intrinsicContentSize().height;
  header_->setFrame(Rect::make(pad, kHeaderTop, std::max(0.0, w - 2 * pad), headerH));
  const double footerH = footer_->intrinsicContentSize().height;
  const double footerTop = size.height - kFooterBottom - footerH;
  footer_->setFrame(Rect::make(kFooterInset, footerTop, std::max(0.0, w - 2 * kFooterInset), footerH));
  const double barH = hiddenBar_->isHidden() ? 0 : std::max(0.0, hiddenBar_->intrinsicContentSize().height);
  const double barTop = footerTop - kBarToFooter - barH;
  hiddenBar_->setFrame(Rect::make(pad, barTop, std::max(0.0, w - 2 * pad), barH));
  const double listTop = kHeaderTop + headerH + kHeaderToList;
  list_->setFrame(Rect::make(listInset, listTop, std::max(0.0, w - 2 * listInset),
                             std::max(0.0, barTop - kListToBar - listTop)));
  grip_->setFrame(Rect::make(w - kGripInset - ResizeGrip::kSize, size.height - kGripInset - ResizeGrip::kSize,
                             ResizeGrip::kSize, ResizeGrip::kSize));
}

}  // namespace gp
