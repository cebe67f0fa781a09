/*
 * Lays out a row of cells by asking each for its comfortable and least widths and letting
 * shareWidths divide the room. Measuring and placing both go through cellWidths, so the height
 * reported for a width matches the wrapping that layout() then produces at that width.
 */
#include "app/settingswindow/SegBar.h"

#include <algorithm>

#include "app/settings/Theme.h"
#include "platform/ui/ShareWidths.h"

namespace gp {

SegBar::SegBar(WidgetContext& ctx) : ctx_(ctx) {
  layer()->name = "segBar";
  layer()->cornerRadius = 9;
  layer()->borderWidth = 1;
  setFlipped(true);
}

void SegBar::add(std::shared_ptr<SegCell> cell) {
  cells_.push_back(cell);
  addSubview(std::move(cell));
  setNeedsLayout();
}

std::vector<double> SegBar::cellWidths(double width) const {
  // Equal cells, unless a title needs more than its share.
  std::vector<double> needs, least;
  for (const auto& c : cells_) {
    needs.push_back(c->fittingWidth());
    least.push_back(c->leastWidth());
  }
  // One pad before each cell and one after the last is taken off first: three cells in 300 points
  // share 300 - 4 * 3 = 288.
  return shareWidths(needs, width - kPad * (static_cast<double>(cells_.size()) + 1), least);
}

double SegBar::heightForWidth(double width, double least) const {
  const std::vector<double> widths = cellWidths(width);
  double h = least;
  for (std::size_t i = 0; i < cells_.size(); ++i) h = std::max(h, cells_[i]->heightForWidth(widths[i]) + 2 * kPad);
  return h;
}

void SegBar::layout() {
  View::layout();
  if (cells_.empty()) return;
  const Size size = bounds().size;
  const std::vector<double> widths = cellWidths(size.width);
  double x = kPad;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // A bar shorter than its two pads gives cells of zero height, not negative.
    cells_[i]->setFrame(Rect::make(x, kPad, widths[i], std::max(0.0, size.height - 2 * kPad)));
    x += widths[i] + kPad;
  }
}

void SegBar::updateLayer() {
  layer()->backgroundColor = Color::white(0, 0.15);
  layer()->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

}  // namespace gp
