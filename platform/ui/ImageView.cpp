/*
 * Puts an image, or a tinted copy of it, into the view's layer and picks the gravity that places
 * it there. refresh rebuilds the contents when the image, tint or appearance changes, whereas
 * placeImage sets the gravity alone and runs again at layout, since ProportionallyDown depends on
 * the bounds.
 */
#include "platform/ui/ImageView.h"

namespace gp {

ImageView::ImageView() : ImageView(nullptr) {}

ImageView::ImageView(std::shared_ptr<const Image> image) : image_(std::move(image)) { refresh(); }

void ImageView::setImage(std::shared_ptr<const Image> image) {
  image_ = std::move(image);
  refresh();
  invalidateIntrinsicContentSize();
}

void ImageView::setImageScaling(ImageScaling scaling) {
  scaling_ = scaling;
  placeImage();
}

void ImageView::setContentTintColor(std::optional<DynamicColor> color) {
  tint_ = color;
  refresh();
}

Size ImageView::intrinsicContentSize() const {
  if (!image_ || image_->isEmpty()) return {kNoIntrinsicMetric, kNoIntrinsicMetric};
  return image_->size();
}

void ImageView::layout() {
  View::layout();
  placeImage();
}

void ImageView::refresh() {
  if (!image_ || image_->isEmpty()) {
    layer()->contents.reset();
    return;
  }
  // The tint is resolved to a fixed colour here, so a change of appearance needs another refresh.
  layer()->contents = tint_ ? std::make_shared<const Image>(image_->tinted(resolve(*tint_))) : image_;
  layer()->contentsScale = image_->scale();
  placeImage();
}

void ImageView::placeImage() {
  Layer& l = *layer();
  switch (scaling_) {
    case ImageScaling::ProportionallyUpOrDown: l.contentsGravity = ContentsGravity::ResizeAspect; break;
    case ImageScaling::AxesIndependently: l.contentsGravity = ContentsGravity::Resize; break;
    case ImageScaling::None: l.contentsGravity = ContentsGravity::Center; break;
    case ImageScaling::ProportionallyDown: {
      // Shrunk to fit when larger than the bounds, otherwise shown at its size.
      Size s = image_ ? image_->size() : Size{};
      // An image of 40 by 20 in bounds of 30 by 30 is too wide and gets ResizeAspect; in 50 by 30
      // it is centred at its own size.
      bool larger = s.width > bounds().size.width || s.height > bounds().size.height;
      l.contentsGravity = larger ? ContentsGravity::ResizeAspect : ContentsGravity::Center;
      break;
    }
  }
}

}  // namespace gp
