#pragma once
// The jump priority track: the statuses as chips in a row, arrows between
// them, the leftmost visited first. A chip is dragged sideways (kept 12
// points from either end); passing a neighbour's middle swaps them at once,
// the others gliding to their places in 0.16 s. A release settles the
// dragged chip and reports the order through onChange, even when it did
// not change.
#include <functional>
#include <memory>
#include <vector>

#include "app/settingswindow/PriorityChip.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class JumpPriorityTrack : public View {
 public:
  static constexpr double kLeftPad = 12;
  static constexpr double kInterItem = 24;
  static constexpr double kMinChipWidth = 40;
  static constexpr double kGlideSeconds = 0.16;

  JumpPriorityTrack(WidgetContext& ctx, std::vector<SessionStatus> order);

  const std::vector<SessionStatus>& draft() const { return draft_; }
  void setDraft(std::vector<SessionStatus> order);
  std::function<void()> onChange;

  PriorityChip& chip(SessionStatus status) const;
  const std::vector<std::shared_ptr<Label>>& arrows() const { return arrows_; }
  const PriorityChip* dragging() const { return dragging_; }

  void relayout(bool animated);
  void layout() override;
  void updateLayer() override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;
  void mouseUp(const Event& e) override;

 private:
  WidgetContext& ctx_;
  std::vector<SessionStatus> draft_;
  std::vector<std::shared_ptr<PriorityChip>> chips_;
  std::vector<std::shared_ptr<Label>> arrows_;
  PriorityChip* dragging_ = nullptr;
  double grabDX_ = 0;
};

}  // namespace gp
