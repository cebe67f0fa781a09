#pragma once
// The rounded tile behind a toast's project badge, tinted for the toast's
// status with a soft border of its accent. Main thread only.
#include "app/settings/SessionStatus.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class ToastIconTile : public View {
 public:
  static constexpr double kSide = 40;
  static constexpr double kRadius = 12;
  static constexpr double kBorder = 1.5;
  static constexpr double kBorderAlpha = 0.4;

  explicit ToastIconTile(WidgetContext& ctx);

  void configure(SessionStatus status);

  Size intrinsicContentSize() const override { return {kSide, kSide}; }
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  SessionStatus status_ = SessionStatus::needs;
};

}  // namespace gp
