#pragma once
// The small run of figures under every session and agent row: the
// time-and-tokens text from the left edge, the context percent capsule and
// the model chip, in fixed columns that line up from row to row whatever
// their text. Each configure rereads the display settings, so an owner that
// re-renders after a settings change gets the new columns.
#include <memory>
#include <string>

#include "app/widgets/MetricsColumns.h"
#include "app/widgets/ModelChip.h"
#include "app/widgets/PctCapsule.h"
#include "app/widgets/UsageFormat.h"
#include "app/widgets/UsageText.h"
#include "app/widgets/WidgetContext.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class UsageMetricsView : public View {
 public:
  static constexpr double kHeight = 16;

  explicit UsageMetricsView(WidgetContext& ctx);

  // The formatters and columns, under the names the rows know them by.
  static std::string fmtDur(std::int64_t seconds) { return UsageFormat::fmtDur(seconds); }
  static std::string fmtTok(std::int64_t tokens) { return UsageFormat::fmtTok(tokens); }
  static AttributedString usageText(const AppSettings& settings, std::int64_t workSec, std::int64_t ctxTokens,
                                    bool always = false) {
    return UsageText::usageText(settings, workSec, ctxTokens, always);
  }
  static AttributedString pctString(const AppSettings& settings, int pct) {
    return UsageText::pctString(settings, pct);
  }
  static double reservedWidth(const AppSettings& settings) {
    return MetricsColumns::from(settings).reservedWidth();
  }
  static double metaColW(const AppSettings& settings) { return MetricsColumns::from(settings).metaColW(); }
  static double modelColStart(const AppSettings& settings) {
    return MetricsColumns::from(settings).modelColStart();
  }

  // `meta` is usually usageText(); a negative `pct` is unknown. `freeMeta`
  // lets the text column run to at least 96 points.
  void configure(const AttributedString& meta, int pct, const std::string& model, bool freeMeta = false);

  // The parts as plain views (the settings preview flashes them).
  const std::shared_ptr<PctCapsule>& pctChipView() const { return pctCapsule_; }
  const std::shared_ptr<ModelChip>& modelChipView() const { return modelChip_; }
  const std::shared_ptr<Label>& metaTextView() const { return metaLabel_; }

  // The columns' width, or more where the text pushes the chips past it.
  Size intrinsicContentSize() const override;
  void layout() override;

 private:
  std::shared_ptr<Label> metaLabel_;
  std::shared_ptr<PctCapsule> pctCapsule_;
  std::shared_ptr<ModelChip> modelChip_;
  const AppSettings& settings_;
  MetricsColumns columns_;
  bool freeMeta_ = false;
};

}  // namespace gp
