#pragma once
// A rectangle that takes part in constraints like a view but draws nothing
// and takes no events: spacers and content areas. It lives in its owning
// view's coordinates; its frame is read after a layout pass.
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/ui/LayoutItem.h"

namespace gp {

class LayoutGuide : public LayoutItem {
 public:
  LayoutGuide() = default;
  ~LayoutGuide() override;

  View* parentView() const override { return owner_; }
  View* itemView() override { return owner_; }

  // The solved frame in the owning view's coordinates (empty before the
  // owning view's tree has been laid out).
  Rect frame() const { return frame_; }

  std::string identifier;

 private:
  friend class View;
  View* owner_ = nullptr;
  Rect frame_;
};

}  // namespace gp
