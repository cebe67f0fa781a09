#pragma once
// A status on the jump priority track: its dot, its name and its rank
// ("#1"…). The rank says again what the chip's place on the track says, so a
// track too narrow for it leaves it out rather than cut the name. It takes
// no mouse events itself, so presses and drags on it go to the track.
#include <memory>

#include "app/settings/SessionStatus.h"
#include "app/widgets/StatusDot.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class PriorityChip : public View {
 public:
  static constexpr double kHeight = 32;

  PriorityChip(WidgetContext& ctx, SessionStatus status);

  SessionStatus status() const { return status_; }
  Label& name() const { return *name_; }
  Label& rank() const { return *rank_; }
  Size intrinsicContentSize() const override;
  // The width with the rank shown, whether or not it shows now.
  double widthWithRank() const;
  bool showsRank() const { return !rank_->isHidden(); }
  void setShowsRank(bool shows);

  View* hitTest(Point) override { return nullptr; }
  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  SessionStatus status_;
  std::shared_ptr<StatusDot> dot_;
  std::shared_ptr<Label> name_, rank_;
};

}  // namespace gp
