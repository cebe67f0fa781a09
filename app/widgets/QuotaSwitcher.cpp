/*
 * Decides which of two capsules a band shows: layout() collapses them to one when both do not fit,
 * and beginSwap() exchanges the one shown, refusing while a swap is under way.
 */
#include "app/widgets/QuotaSwitcher.h"

namespace gp {

std::optional<QuotaSwitcher::Visibility> QuotaSwitcher::layout(const Widths& w) {
  if (!(w.band > 0)) return std::nullopt;
  const double lead = compact_ ? kCompactLead : w.pill + kPillGap;
  const double sessionNeed = sessionAvailable_ ? w.session + kCapGap : 0;
  collapsed_ = sessionAvailable_ && weekAvailable_ && w.band < lead + sessionNeed + w.week;
  // The collapsed state is already up to date, but a running swap keeps its visibility
  // undisturbed.
  if (swapping_) return std::nullopt;
  Visibility v;
  if (collapsed_) {
    v.sessionHidden = showingWeek_;
    v.weekHidden = !showingWeek_;
  } else {
    // With no collapse the choice is forgotten, so the next one starts with the session.
    showingWeek_ = false;
    v.sessionHidden = !sessionAvailable_;
    v.weekHidden = !weekAvailable_;
  }
  v.clickable = collapsed_;
  return v;
}

std::optional<QuotaSwitcher::Swap> QuotaSwitcher::beginSwap() {
  if (!collapsed_ || swapping_) return std::nullopt;
  Swap s = showingWeek_ ? Swap{Cap::week, Cap::session} : Swap{Cap::session, Cap::week};
  showingWeek_ = !showingWeek_;
  swapping_ = true;
  return s;
}

}  // namespace gp
