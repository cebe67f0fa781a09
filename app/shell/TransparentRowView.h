#pragma once
// The row view of every session list row: it draws nothing itself (no
// selection, no emphasis) and lets the cards' shadows and lifts spill over
// its edges. A new one is made for every row.
#include "app/widgets/ShadowsEscape.h"
#include "platform/ui/TableRowView.h"

namespace gp {

class TransparentRowView : public TableRowView {
 public:
  TransparentRowView() {
    letShadowsEscape(*this);
    setDrawsSelection(false);
  }
  void updateLayer() override {
    setBackgroundColor(std::nullopt);
    layer()->zPosition = isRaised() ? 1 : 0;
  }
};

}  // namespace gp
