#pragma once
// The context percentage as a tinted capsule, clamped to 0…100; a negative
// value means unknown and shows nothing.
#include "app/settings/AppSettings.h"
#include "app/widgets/TintedChip.h"

namespace gp {

class PctCapsule : public TintedChip {
 public:
  explicit PctCapsule(const AppSettings& settings) : settings_(settings) {}

  void configure(int pct);

 private:
  const AppSettings& settings_;
};

}  // namespace gp
