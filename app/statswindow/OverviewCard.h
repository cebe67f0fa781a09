#pragma once
// One card of the overview grid: a caption, a big number in the card's
// colour and a small line under it (a change against the previous period, or
// a plain note). Flipped: laid out from the top.
#include <memory>
#include <string>

#include "app/statswindow/OverviewFigures.h"
#include "app/widgets/GlassCard.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"

namespace gp {

class OverviewCard : public GlassCard {
 public:
  OverviewCard(WidgetContext& ctx, std::string caption, const DynamicColor& valueColor);

  void configure(const std::string& value, const std::string& note);
  void configure(const std::string& value, const DeltaLine& delta);

  void layout() override;
  // The height the three lines need, with as much room below them as above.
  double fittingHeight() const;

  // "+3 vs last week" with the number in the "done" colour (a rise), the
  // "needs" colour (a fall) or grey ("±0"); "Total" without a comparison.
  static AttributedString deltaText(const DeltaLine& delta, const AppSettings& settings);

 private:
  WidgetContext& ctx_;
  std::shared_ptr<Label> caption_;
  std::shared_ptr<Label> value_;
  std::shared_ptr<Label> sub_;
};

}  // namespace gp
