#pragma once
// The root view of a window: it covers the whole frame, fills it with the
// window's background, holds the content view and, for titled windows, the
// title bar above it. Presses that nothing else handles end here: on the
// title bar (or anywhere, for windows movable by their background) they move
// the window, in the bottom-right corner of a resizable window they resize it.
#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace gp {

class Window;
class TitlebarView;

class WindowFrameView : public View {
 public:
  explicit WindowFrameView(Window& window);

  Window& window() const { return window_; }
  View* contentView() const { return content_.get(); }
  void setContentView(std::shared_ptr<View> view);
  TitlebarView* titlebarView() const { return titlebar_.get(); }
  // Adds or removes the title bar and corner rounding after a style change.
  void styleDidChange();
  void backgroundDidChange();

  void layout() override;
  void viewDidChangeEffectiveAppearance() override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;

 private:
  enum class Tracking { None, Move, Resize };
  Window& window_;
  std::shared_ptr<View> content_;
  std::shared_ptr<TitlebarView> titlebar_;
  Tracking tracking_ = Tracking::None;
  Point startScreen_;
  Rect startFrame_;
};

}  // namespace gp
