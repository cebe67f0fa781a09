#pragma once
// The context percentage as a tinted capsule; a negative value means
// unknown and shows nothing.
#include "app/settings/AppSettings.h"
#include "app/widgets/TintedChip.h"

namespace gp {

class PctCapsule : public TintedChip {
 public:
  explicit PctCapsule(const AppSettings& settings) : settings_(settings) {}

  void configure(int pct);
  int pct() const { return pct_; }
  bool known() const { return known_; }

 private:
  const AppSettings& settings_;
  int pct_ = 0;
  bool known_ = false;
};

}  // namespace gp
