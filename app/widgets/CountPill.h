#pragma once
// The pill with the number of sessions and a small dot and number per
// status, on the chip surface. The usage header and the session list's
// group headers configure it with their own values.
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // separator when counts follow), and a dot and a number per count.
  void configure(const std::optional<std::string>& total, const StatusCounts& counts);

  // The arranged views in order, each with the room before the next.
  const std::vector<std::shared_ptr<View>>& arranged() const { return arranged_; }
  const std::shared_ptr<Layer>& fill() const { return bg_; }
  const std::shared_ptr<Layer>& glow() const { return glow_; }

  Size intrinsicContentSize() const override;
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  void add(std::shared_ptr<View> view, double gapAfter);
  double contentWidth() const;
  void restyle();

  WidgetContext& ctx_;
  std::shared_ptr<Layer> glow_;
  std::shared_ptr<Layer> bg_;
  std::vector<std::shared_ptr<View>> arranged_;
  std::vector<double> gaps_;
};

}  // namespace gp
