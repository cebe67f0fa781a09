#pragma once
// The timeline beside an agent row: a vertical "line" and a "node" that
// blinks while the agent runs; the line stops at the node for the last agent.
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
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<Layer> line_;
  std::shared_ptr<Layer> dot_;
  bool running_ = false;
  bool stopsAtNode_ = false;
};

}  // namespace gp
