#pragma once
// A segmented bar of a Settings card: a dark rounded well whose cells share
// its width equally, 3 points apart and 3 points in from its edges; a cell
// whose title needs more than its share gets it from the others, and where
// the bar is too narrow for every title on one line they wrap and the bar
// grows taller (heightForWidth).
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

  // At least `least`; taller where a title wraps in a bar `width` wide.
  double heightForWidth(double width, double least) const;

  void layout() override;
  void updateLayer() override;

 private:
  std::vector<double> cellWidths(double width) const;

  WidgetContext& ctx_;
  std::vector<std::shared_ptr<SegCell>> cells_;
};

}  // namespace gp
