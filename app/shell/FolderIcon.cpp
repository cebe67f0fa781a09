/*
 * Draws a folder icon from three stacked layers, showing either the theme's picture or the two
 * shapes. Each updateLayer() asks the theme again and sets all three layers, so no state from an
 * earlier pass decides what shows.
 */
#include "app/shell/FolderIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/IconTheme.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
const DynamicColor kBack{Color::rgb(0.27, 0.58, 0.87), Color::rgb(0.20, 0.45, 0.72)};
const DynamicColor kFront{Color::rgb(0.45, 0.72, 0.96), Color::rgb(0.33, 0.59, 0.86)};
}  // namespace

FolderIcon::FolderIcon() : back_(ShapeLayer::create()), front_(ShapeLayer::create()), picture_(Layer::create()) {
  back_->name = "folderBack";
  front_->name = "folderFront";
  picture_->name = "folderPicture";
  layer()->addSublayer(back_);
  layer()->addSublayer(front_);
  layer()->addSublayer(picture_);
  setFrameSize({kSize, kSize});
}

// Null without a window, a theme or a positive size, which makes updateLayer() show the shapes.
std::shared_ptr<const Image> FolderIcon::themeIcon() const {
  auto* window = dynamic_cast<Window*>(host());
  IconTheme* theme = window ? window->application().iconTheme() : nullptr;
  if (!theme) return nullptr;
  const int points = static_cast<int>(std::lround(std::min(bounds().width(), bounds().height())));
  // The scale is rounded to a whole number of at least 1: 1.5 asks for 2.
  const int scale = std::max(1, static_cast<int>(std::lround(backingScale())));
  return points > 0 ? theme->icon({"folder"}, points, scale) : nullptr;
}

void FolderIcon::updateLayer() {
  const Size size = bounds().size;
  std::shared_ptr<const Image> picture = themeIcon();
  picture_->setFrame(Rect::ofSize(size));
  picture_->contents = picture;
  picture_->contentsScale = picture ? picture->scale() : 1;
  picture_->hidden = !picture;
  back_->hidden = front_->hidden = static_cast<bool>(picture);
  // The shorter side sets the unit and the drawing is centred: at 56 by 40, u is 40/28, x0 is 8
  // and y0 is 0.
  const double u = std::min(size.width, size.height) / kSize;  // drawn on a 28-point grid
  const double x0 = (size.width - kSize * u) / 2, y0 = (size.height - kSize * u) / 2;
  auto rect = [&](double x, double y, double w, double h) { return Rect::make(x0 + x * u, y0 + y * u, w * u, h * u); };
  for (const auto& l : {back_, front_}) l->setFrame(Rect::ofSize(size));
  // The tab spans 19 to 24 and the body ends at 22, so they overlap by 3 units and join without a
  // gap.
  back_->path = Path().addRoundedRect(rect(2, 4, 24, 18), 3 * u).addRoundedRect(rect(2, 19, 10, 5), 2 * u);
  back_->fillColor = resolve(kBack);
  front_->path = Path::roundedRect(rect(2, 4, 24, 14.5), 3 * u);
  front_->fillColor = resolve(kFront);
}

}  // namespace gp
