#pragma once
// Shows an image scaled into its bounds, optionally tinted as a template
// (every pixel takes the tint within its own coverage). Its intrinsic size
// is the image's size in points.
#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

namespace gp {

enum class ImageScaling { ProportionallyDown, ProportionallyUpOrDown, AxesIndependently, None };

class ImageView : public View {
 public:
  ImageView();
  explicit ImageView(std::shared_ptr<const Image> image);

  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image);
  void setImageScaling(ImageScaling scaling);
  const std::optional<DynamicColor>& contentTintColor() const { return tint_; }
  void setContentTintColor(std::optional<DynamicColor> color);

  Size intrinsicContentSize() const override;
  void layout() override;
  void viewDidChangeEffectiveAppearance() override { refresh(); }

 private:
  void refresh();
  void placeImage();

  std::shared_ptr<const Image> image_;
  ImageScaling scaling_ = ImageScaling::ProportionallyDown;
  std::optional<DynamicColor> tint_;
};

}  // namespace gp
