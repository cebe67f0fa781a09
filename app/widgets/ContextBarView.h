#pragma once
// The context gauge drawn as a thin bar along a session row (its owner
// sizes it), and the base of the quota capsules' bar: it fills to a
// clamped percentage in its usage tint and never animates.
#include "app/widgets/BarLayers.h"
#include "app/settings/AppSettings.h"
#include "platform/ui/View.h"

namespace gp {

class ContextBarView : public View {
 public:
  explicit ContextBarView(const AppSettings& settings);

  void configure(int pct);
  void updateLayer() override;

 private:
  const AppSettings& settings_;
  BarLayers bars_;
  int pct_ = 0;
};

}  // namespace gp
