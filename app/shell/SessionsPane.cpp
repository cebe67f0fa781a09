/*
 * Places two ready-made views in the tab from the bottom up: the bar's height fixes its top edge,
 * and the list takes what is left above it.
 */
#include "app/shell/SessionsPane.h"

#include <algorithm>

#include "app/settings/Theme.h"

namespace gp {

SessionsPane::SessionsPane(std::shared_ptr<SessionListView> list, std::shared_ptr<HiddenBar> hiddenBar)
    : list_(std::move(list)), hiddenBar_(std::move(hiddenBar)) {
  setFlipped(true);
  layer()->name = "sessionsPane";
  addSubview(list_);
  addSubview(hiddenBar_);
}

void SessionsPane::layout() {
  View::layout();
  const Size size = bounds().size;
  const double pad = Theme::pad, listInset = Theme::pad - Theme::cardCellInset;
  // A hidden bar counts as height 0 but both gaps stay: in a pane 400 high the list is then 388
  // high.
  const double barH = hiddenBar_->isHidden() ? 0 : std::max(0.0, hiddenBar_->intrinsicContentSize().height);
  const double barTop = size.height - kBarBottom - barH;
  hiddenBar_->setFrame(Rect::make(pad, barTop, std::max(0.0, size.width - 2 * pad), barH));
  list_->setFrame(Rect::make(listInset, 0, std::max(0.0, size.width - 2 * listInset),
                             std::max(0.0, barTop - kListToBar)));
}

}  // namespace gp
