// The dragged item's picture: one window at a time under the pointer; a
// picture that is put away or slid back waits among the retired ones until
// the next drag begins (its own animation may still be running the code
// that put it away).
#include "platform/ui/Application.h"
#include "platform/ui/DragImageWindow.h"

namespace gp {

void Application::showDragImage(std::shared_ptr<const Image> image, const Rect& frame) {
  retiredDragImages_.clear();
  if (dragImage_) endDragImage(std::nullopt);
  if (!image || image->isEmpty() || frame.isEmpty()) return;
  dragImage_ = std::make_unique<DragImageWindow>(*this, std::move(image), frame);
}

void Application::moveDragImage(const Rect& frame) {
  if (dragImage_) dragImage_->follow(frame);
}

void Application::endDragImage(std::optional<Rect> slideBackTo) {
  if (!dragImage_) return;
  DragImageWindow* window = dragImage_.get();
  retiredDragImages_.push_back(std::move(dragImage_));
  if (!slideBackTo) {
    window->orderOut();
    return;
  }
  window->slideBack(*slideBackTo, [window] { window->orderOut(); });
}

}  // namespace gp
