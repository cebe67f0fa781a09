#pragma once
// One finished task in the task list: its title, its duration and cost on
// the right, and its token split with the model underneath; every text
// carries the whole story as its tool tip. Flipped, 58 points high. A card
// too narrow for the token split tightens its spacing, then leaves out the
// words the arrows stand for, rather than cut a figure.
#include <memory>

#include "app/statswindow/TaskCards.h"
#include "app/widgets/GlassCard.h"
#include "platform/ui/Label.h"

namespace gp {

class TaskCard : public GlassCard {
 public:
  static constexpr double kHeight = 58;
  static constexpr double kRightWidth = 150;

  explicit TaskCard(WidgetContext& ctx);

  void configure(const TaskCardTexts& texts);

  void layout() override;

 private:
  WidgetContext& ctx_;
  TaskCardTexts texts_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<Label> right_;
  std::shared_ptr<Label> usage_;
};

}  // namespace gp
