#pragma once
// The timeline beside an agent row: a vertical line and a node that blinks
// while the agent runs; the line stops at the node for the last agent.
#include <memory>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class AgentAxisView : public View {
 public:
  static constexpr double kNode = 9;
  static constexpr const char* kBlinkKey = "agentNodeBlink";

  explicit AgentAxisView(WidgetContext& ctx);

  void configure(bool running, bool stopsAtNode);
  bool running() const { return running_; }
  bool stopsAtNode() const { return stopsAtNode_; }
  const std::shared_ptr<Layer>& line() const { return line_; }
  const std::shared_ptr<Layer>& dot() const { return dot_; }

  void layout() override;
  void viewDidMoveToHost() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  void restyle();
  void startBlink();

  WidgetContext& ctx_;
  std::shared_ptr<Layer> line_;
  std::shared_ptr<Layer> dot_;
  bool running_ = false;
  bool stopsAtNode_ = false;
};

}  // namespace gp
