#pragma once
// The pill with the number of sessions and a small dot and number per
// status, on the chip surface. The usage header and the session list's
// group headers configure it with their own values.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/ChipSurface.h"
#include "app/widgets/HeaderCounts.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class CountPill : public View {
 public:
  static constexpr double kHeight = 22;
  static constexpr double kInset = 8;
  static constexpr double kSpacing = 7;
  static constexpr double kDotGap = 4;

  explicit CountPill(WidgetContext& ctx);

  // Rebuilds the contents: the total when given and not empty (then a
  // separator when counts follow), and a dot and a number per count. Does
  // nothing when both, and the status colours, equal what it shows.
  void configure(const std::optional<std::string>& total, const StatusCounts& counts);

  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;

 private:
  void add(std::shared_ptr<View> view, double gapAfter);

  WidgetContext& ctx_;
  ChipSurface surface_;
  // The row, left to right, each with the room before the next.
  std::vector<std::pair<std::shared_ptr<View>, double>> arranged_;
  struct Shown {
    std::optional<std::string> total;
    StatusCounts counts;
    std::vector<DynamicColor> accents;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace gp
