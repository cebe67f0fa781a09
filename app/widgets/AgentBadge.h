#pragma once
// The badge on a session row that counts its background agents: the robot,
// "×" and the count on an agent-coloured gradient, a chevron that says
// whether the agent rows are unfolded, and a slow pulse behind it that
// every badge of a list plays in step. Hidden without agents.
#include <memory>

#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class AgentBadge : public View {
 public:
  static constexpr double kHeight = 22;
  static constexpr const char* kPulseKey = "agentPulse";

  explicit AgentBadge(WidgetContext& ctx);

  // Does nothing when neither value changed.
  void configure(int count, bool expanded);

  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<SymbolView> chevron_;
  std::shared_ptr<GradientLayer> bg_;
  std::shared_ptr<Layer> pulse_;
  int count_ = 0;
  bool expanded_ = false;
};

}  // namespace gp
