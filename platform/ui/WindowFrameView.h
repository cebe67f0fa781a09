#pragma once
// The root view of a window: it covers the whole frame, fills it with the
// window's background, holds the content view and, for titled windows, the
// title bar above it. Presses that nothing else handles end here: on the
// title bar (or anywhere, for windows movable by their background) they move
// the window. A resizable window has its grip over everything else along its
// edges and at its corners (WindowResizeBorder).
#include <memory>
#include <optional>

#include "platform/ui/View.h"

namespace gp {

class Window;
class TitlebarView;
class WindowResizeBorder;

class WindowFrameView : public View {
 public:
  explicit WindowFrameView(Window& window);

  Window& window() const { return window_; }
  View* contentView() const { return content_.get(); }
  void setContentView(std::shared_ptr<View> view);
  TitlebarView* titlebarView() const { return titlebar_.get(); }
  WindowResizeBorder* resizeBorder() const { return border_.get(); }
  // Adds or removes the title bar and corner rounding after a style change.
  void styleDidChange();
  void backgroundDidChange();

  void layout() override;
  void viewDidChangeEffectiveAppearance() override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;

 private:
  enum class Tracking { None, Move };
  // Keeps the grip in front of the content and the title bar.
  void raiseBorder();
  Window& window_;
  std::shared_ptr<View> content_;
  std::shared_ptr<TitlebarView> titlebar_;
  std::shared_ptr<WindowResizeBorder> border_;
  Tracking tracking_ = Tracking::None;
  Point startScreen_;
  Rect startFrame_;
};

}  // namespace gp
