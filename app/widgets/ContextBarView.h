#pragma once
// The context gauge drawn as a thin bar along a session row (its owner
// sizes it), and the base of the quota capsules' bar: it fills to a
// clamped percentage in its usage tint and never animates.
#include "app/widgets/BarLayers.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class ContextBarView : public View {
 public:
  explicit ContextBarView(const AppSettings& settings);

  void configure(int pct);
  int pct() const { return bars_.pct(); }
  const BarLayers& bars() const { return bars_; }

  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  const AppSettings& settings_;
  BarLayers bars_;
};

}  // namespace gp
