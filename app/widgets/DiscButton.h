#pragma once
// The round disclosure button of a group header: a 25-point disc with a
// chevron pointing right while the group is collapsed and down while it is
// expanded, lit on hover. It has no action of its own: a click is left to
// the enclosing view.
#include <memory>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class DiscButton : public View {
 public:
  static constexpr double kSize = 25;
  static constexpr double kChevron = 13;

  explicit DiscButton(WidgetContext& ctx);

  // Redraws only when the value changes.
  void configure(bool collapsed);

  bool collapsed() const { return collapsed_; }
  bool hovering() const { return hovering_; }
  const std::shared_ptr<Layer>& disc() const { return disc_; }
  const std::shared_ptr<Layer>& chevron() const { return chevron_; }
  int chevronDraws() const { return draws_; }

  Size intrinsicContentSize() const override { return {kSize, kSize}; }
  void layout() override;
  void updateTrackingAreas() override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void resetCursorRects() override;
  void viewDidChangeEffectiveAppearance() override;
  void viewDidMoveToHost() override;

 private:
  void applyLook();
  void drawChevron();

  WidgetContext& ctx_;
  std::shared_ptr<Layer> disc_;
  std::shared_ptr<Layer> chevron_;
  bool collapsed_ = false;
  bool hovering_ = false;
  bool trackingInstalled_ = false;
  int draws_ = 0;
};

}  // namespace gp
