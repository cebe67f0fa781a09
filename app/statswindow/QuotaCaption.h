#pragma once
// The used share of the weekly quota beside the period text: "Used 40%"
// followed by a violet pill saying what is left ("60% left"). Without a
// percentage it shows nothing and takes no width. Unflipped.
#include <cstdint>
#include <memory>
#include <optional>

#include "app/statswindow/ChartText.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class QuotaCaption : public View {
 public:
  static constexpr double kPillHeight = 18;
  static constexpr double kPillPadX = 8;
  static constexpr double kGap = 7;

  explicit QuotaCaption(WidgetContext& ctx);

  void configure(std::optional<std::int64_t> usedPct);

  Size intrinsicContentSize() const override;
  void updateLayer() override;

 private:
  std::string usedText() const;
  std::string leftText() const;

  WidgetContext& ctx_;
  std::optional<std::int64_t> used_;
  std::shared_ptr<CrispTextLayer> usedLayer_;
  std::shared_ptr<Layer> pill_;
  std::shared_ptr<CrispTextLayer> pillText_;
};

}  // namespace gp
