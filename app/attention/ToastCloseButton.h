#pragma once
// The small round close button of a waiting toast: a dark translucent disc
// with a white cross, shown while the pointer is over the toast. Its owner
// fades it in and out; while nearly transparent it takes no click, which then
// goes to the toast beneath. Main thread only.
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace gp {

class SymbolView;

class ToastCloseButton : public View {
 public:
  static constexpr double kSide = 20;

  ToastCloseButton();

  std::function<void()> onClose;

  Size intrinsicContentSize() const override { return {kSide, kSide}; }
  View* hitTest(Point pointInSuperview) override;
  void mouseDown(const Event& e) override;
  void resetCursorRects() override;
  void layout() override;

 private:
  std::shared_ptr<SymbolView> cross_;
};

}  // namespace gp
