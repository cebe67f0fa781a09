#include "app/widgets/MetricsColumns.h"

#include <algorithm>

namespace gp {

MetricsColumns MetricsColumns::from(const AppSettings& s) {
  return {s.showDuration(), s.showTokens(),
          s.contextGaugeStyle() == prefs::ContextGaugeStyle::capsule, s.showModelLabel()};
}

double MetricsColumns::metaColW() const {
  if (showDuration && showTokens) return 96;
  if (showDuration || showTokens) return 48;
  return 0;
}

double MetricsColumns::modelColStart() const { return metaColW() + (capsule ? pctSlotW : 0); }

double MetricsColumns::reservedWidth() const {
  return modelColStart() + (showModel ? modelSlotW : 0);
}

double MetricsColumns::width(bool freeMeta) const {
  return freeMeta ? std::max(kFreeMetaW, reservedWidth()) : reservedWidth();
}

MetricsColumns::Placement MetricsColumns::place(double metaWidth, double pctWidth) const {
  Placement p;
  const double afterMeta = metaWidth > 0 ? metaWidth + kGap : 0;
  p.pctX = std::max(metaColW(), afterMeta);
  const double afterPct = pctWidth > 0 ? p.pctX + pctWidth + kGap : 0;
  p.modelX = std::max({modelColStart(), afterMeta, afterPct});
  return p;
}

}  // namespace gp
