#pragma once
// A chart with a tip on the item under the pointer (a bar, a day, a quota
// segment): one tracking area over its visible part, entering and moving
// ask the chart which item lies under the pointer, leaving drops it. After
// new data no item hovers until the pointer really moves (HoverLatch).
#include <cstddef>
#include <optional>

#include "app/statswindow/HoverLatch.h"
#include "platform/ui/View.h"

namespace gp {

class HoverChart : public View {
 public:
  void updateTrackingAreas() override;
  void mouseEntered(const Event& e) override { mouseMoved(e); }
  void mouseMoved(const Event& e) override;
  void mouseExited(const Event& e) override;

 protected:
  // The item under a point of the view, if any.
  virtual std::optional<std::size_t> itemAt(Point p) const = 0;
  // The hovered item changed (from `before`); the default redraws.
  virtual void hoverDidChange(std::optional<std::size_t> before);

  std::optional<std::size_t> hover() const { return hover_; }
  void setHover(std::optional<std::size_t> hover);
  // New data: nothing hovers, and the pointer where it stands shows nothing.
  // Marks the view only when a tip showed; callers with new data mark it.
  void dropHover();

 private:
  std::optional<std::size_t> hover_;
  HoverLatch latch_;
  bool tracking_ = false;
};

}  // namespace gp
