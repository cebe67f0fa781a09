#include "app/settingswindow/SegBar.h"

#include "app/settings/Theme.h"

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

void SegBar::layout() {
  View::layout();
  if (cells_.empty()) return;
  const Size size = bounds().size;
  const double n = static_cast<double>(cells_.size());
  const double w = std::max(0.0, (size.width - kPad * (n + 1)) / n);
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    cells_[i]->setFrame(Rect::make(kPad + static_cast<double>(i) * (w + kPad), kPad, w, std::max(0.0, size.height - 2 * kPad)));
  }
}

void SegBar::updateLayer() {
  layer()->backgroundColor = Color::white(0, 0.15);
  layer()->borderColor = resolve(Theme::hairline(ctx_.settings()));
}

}  // namespace gp
