#pragma once
// The app mark in the main window's header: the application's icon (none:
// nothing) drawn into 34 points square.
#include <memory>

#include "platform/ui/ImageView.h"

namespace gp {

class AppLogoMark : public ImageView {
 public:
  static constexpr double kSize = 34;

  explicit AppLogoMark(std::shared_ptr<const Image> icon) : ImageView(std::move(icon)) {
    setImageScaling(ImageScaling::AxesIndependently);
    layer()->name = "logo";
  }

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
};

}  // namespace gp
