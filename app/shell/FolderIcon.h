#pragma once
// The Recent tab's icon of a project folder: the desktop icon theme's
// `folder` at the icon's size and the window's scale where the application
// has a theme that holds one, else a folder drawn from two rounded shapes
// (the back with its tab, the front lower down), in blues for light and
// dark. Unflipped: its layers follow the y-up geometry.
#include <memory>

#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/View.h"

namespace gp {

class FolderIcon : public View {
 public:
  static constexpr double kSize = 28;

  FolderIcon();

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  void updateLayer() override;

 private:
  // The theme's picture for this size and scale; none: draw our own.
  std::shared_ptr<const Image> themeIcon() const;

  std::shared_ptr<ShapeLayer> back_, front_;
  std::shared_ptr<Layer> picture_;
};

}  // namespace gp
