#pragma once
// The close button of a ring whose caption is a title bar. The ring panel
// lets every click through, so the button lives in a small panel of its own
// over the title bar's "✕" glyph: invisible until the pointer is over it
// (the glyph shows through), then a grey disc with a white "✕". A click
// that ends inside it calls onClick; one that started there but ends outside
// does nothing. Its first click counts even while the app is inactive.
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace gp {

class ShapeLayer;
class TextLayer;

class RingCloseButtonView final : public View {
 public:
  explicit RingCloseButtonView(const Rect& frame);

  std::function<void()> onClick;
  bool hovered() const { return hovered_; }

  void updateTrackingAreas() override;
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseEntered(const Event& e) override;
  void mouseExited(const Event& e) override;
  void mouseDown(const Event& e) override;
  void mouseUp(const Event& e) override;
  void updateLayer() override;

 private:
  bool hovered_ = false;
  std::shared_ptr<ShapeLayer> disc_;
  std::shared_ptr<TextLayer> glyph_;
};

}  // namespace gp
