#include "app/shell/FolderIcon.h"

#include <algorithm>

namespace gp {

namespace {
const DynamicColor kBack{Color::rgb(0.27, 0.58, 0.87), Color::rgb(0.20, 0.45, 0.72)};
const DynamicColor kFront{Color::rgb(0.45, 0.72, 0.96), Color::rgb(0.33, 0.59, 0.86)};
}  // namespace

FolderIcon::FolderIcon() : back_(ShapeLayer::create()), front_(ShapeLayer::create()) {
  back_->name = "folderBack";
  front_->name = "folderFront";
  layer()->addSublayer(back_);
  layer()->addSublayer(front_);
  setFrameSize({kSize, kSize});
}

void FolderIcon::updateLayer() {
  const Size size = bounds().size;
  const double u = std::min(size.width, size.height) / kSize;  // drawn on a 28-point grid
  const double x0 = (size.width - kSize * u) / 2, y0 = (size.height - kSize * u) / 2;
  auto rect = [&](double x, double y, double w, double h) { return Rect::make(x0 + x * u, y0 + y * u, w * u, h * u); };
  for (const auto& l : {back_, front_}) l->setFrame(Rect::ofSize(size));
  back_->path = Path().addRoundedRect(rect(2, 4, 24, 18), 3 * u).addRoundedRect(rect(2, 19, 10, 5), 2 * u);
  back_->fillColor = resolve(kBack);
  front_->path = Path::roundedRect(rect(2, 4, 24, 14.5), 3 * u);
  front_->fillColor = resolve(kFront);
}

}  // namespace gp
