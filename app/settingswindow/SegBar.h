#pragma once
// A segmented bar of a Settings card: a dark rounded well whose cells share
// its width equally, 3 points apart and 3 points in from its edges.
#include <memory>
#include <vector>

#include "app/settingswindow/SegCell.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class SegBar : public View {
 public:
  static constexpr double kPad = 3;

  explicit SegBar(WidgetContext& ctx);

  void add(std::shared_ptr<SegCell> cell);
  const std::vector<std::shared_ptr<SegCell>>& cells() const { return cells_; }

  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  std::vector<std::shared_ptr<SegCell>> cells_;
};

}  // namespace gp
