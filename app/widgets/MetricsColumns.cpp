/*
 * Works out where the capsule and the chip start without storing anything: place() takes the fixed
 * columns and pushes them right for long content, and fit() starts from that result and pulls them
 * back until end() lies within the room, hiding what still does not fit.
 */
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
  // With both halves of the text on, a text 100 wide moves the capsule from 96 to 106; a capsule
  // 40 wide then moves the chip from 144 to 152.
  p.pctX = std::max(metaColW(), afterMeta);
  const double afterPct = pctWidth > 0 ? p.pctX + pctWidth + kGap : 0;
  p.modelX = std::max({modelColStart(), afterMeta, afterPct});
  return p;
}

double MetricsColumns::end(const Placement& p, double metaWidth, double pctWidth, double modelWidth) {
  double last = metaWidth;
  if (pctWidth > 0 && p.showPct) last = std::max(last, p.pctX + pctWidth);
  if (modelWidth > 0 && p.showModel) last = std::max(last, p.modelX + modelWidth);
  return last;
}

MetricsColumns::Placement MetricsColumns::fit(double metaWidth, double pctWidth, double modelWidth,
                                              double room) const {
  Placement p = place(metaWidth, pctWidth);
  const bool hasPct = pctWidth > 0, hasModel = modelWidth > 0;
  const auto overflow = [&] { return end(p, metaWidth, pctWidth, modelWidth) - room; };
  const double afterMeta = metaWidth > 0 ? metaWidth + kGap : 0;
  double over = overflow();
  if (over <= 0) return p;
  if (hasModel) {
    const double least = std::max(afterMeta, hasPct ? p.pctX + pctWidth + kGap : 0);
    // Text 60, capsule 30, chip 50 and room 170 overflow by 24. The chip can slide only 12, from
    // 144 to 132; the capsule then slides the other 12, to 84, and takes the chip to 120, which
    // ends at 170.
    const double slide = std::clamp(over, 0.0, std::max(0.0, p.modelX - least));
    p.modelX -= slide;
    over -= slide;
  }
  if (over > 0 && hasPct) {
    const double slide = std::clamp(over, 0.0, std::max(0.0, p.pctX - afterMeta));
    p.pctX -= slide;
    // The chip moves along, or the gap behind the capsule would widen and nothing would be gained
    // at the right end.
    if (hasModel) p.modelX -= slide;
  }
  // Measured again after each step, since dropping the chip may leave enough room for the capsule.
  // A text wider than the room still overflows.
  if (overflow() > 0) p.showModel = false;
  if (overflow() > 0) p.showPct = false;
  return p;
}

}  // namespace gp
