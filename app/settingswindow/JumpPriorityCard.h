#pragma once
// The "Jump Priority" card under the hot-key rows: the track of statuses in
// the order the jump hot key and the automatic jumps visit them, and a
// "Reset" to needs, paused, done. The order is read once when the card is
// built; every finished drag and every reset writes it whole.
// Main thread only.
#include <memory>

#include "app/settingswindow/JumpPriorityTrack.h"
#include "app/settingswindow/SettingsCard.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class JumpPriorityCard : public View, public SettingsCard {
 public:
  static constexpr double kTrackHeight = 56;

  explicit JumpPriorityCard(WidgetContext& ctx);

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;

  JumpPriorityTrack& track() const { return *track_; }
  Button& resetButton() const { return *reset_; }
  void resetTapped();
  void layout() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<Label> title_, footer_;
  std::shared_ptr<WrappingLabel> hint_;  // never cut: a narrow card wraps it
  std::shared_ptr<Button> reset_;
  std::shared_ptr<JumpPriorityTrack> track_;
};

}  // namespace gp
