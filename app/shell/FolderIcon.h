#pragma once
// A folder drawn from two rounded shapes (the back with its tab, the front
// lower down), in blues for light and dark: the Recent tab's icon of a
// project folder. Unflipped: its layers follow the y-up geometry.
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
  std::shared_ptr<ShapeLayer> back_, front_;
};

}  // namespace gp
