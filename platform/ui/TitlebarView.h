#pragma once
// The strip at the top of a titled window: its fill (unless the window asks
// for a transparent title bar), the title (unless hidden) and the close and
// minimise buttons the style mask asks for, on the sides and in the order
// the application's window button layout gives (the desktop's own). Each
// button is a round tile with its glyph (× closes, − minimises), always
// drawn, as Linux title bars show them. Dragging the strip moves the
// window; the frame view does that, since presses the strip does not handle
// climb to it.
#include <memory>

#include "platform/ui/View.h"
#include "platform/ui/WindowButtonLayout.h"

namespace gp {

class Window;

class TitlebarButton : public View {
 public:
  using Kind = WindowButton;
  static constexpr double kDiameter = 18;

  TitlebarButton(Window& window, Kind kind);
  Kind kind() const { return kind_; }
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void mouseUp(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  Window& window_;
  Kind kind_;
  bool pressed_ = false;
};

class TitlebarView : public View {
 public:
  explicit TitlebarView(Window& window);

  // Rebuilds the buttons and redraws after the style or title changed.
  void refresh();
  TitlebarButton* closeButton() const { return close_.get(); }
  TitlebarButton* minimizeButton() const { return minimize_.get(); }

  void layout() override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  Window& window_;
  std::shared_ptr<TitlebarButton> close_;
  std::shared_ptr<TitlebarButton> minimize_;
};

}  // namespace gp
