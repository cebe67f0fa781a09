/*
 * Each setter stores a flag and asks for a redraw only when the flag changes; updateLayer() then
 * turns the flags into the layer's fill and stacking.
 */
#include "platform/ui/TableRowView.h"

namespace gp {

namespace {
constexpr DynamicColor kSelection{Color::rgb(0.2, 0.45, 0.95, 0.25), Color::rgb(0.3, 0.5, 0.95, 0.35)};
}

TableRowView::TableRowView() {
  setIdentifier("tableRow");
  setFlipped(true);
}

void TableRowView::setSelected(bool on) {
  if (on == selected_) return;
  selected_ = on;
  setNeedsDisplay();
}

void TableRowView::setDrawsSelection(bool on) {
  if (on == drawsSelection_) return;
  drawsSelection_ = on;
  setNeedsDisplay();
}

void TableRowView::setRaised(bool on) {
  if (on == raised_) return;
  raised_ = on;
  setNeedsDisplay();
}

void TableRowView::updateLayer() {
  bool lit = selected_ && drawsSelection_;
  // No colour clears the fill that a reused row view may still have.
  setBackgroundColor(lit ? std::optional<DynamicColor>(kSelection) : std::nullopt);
  layer()->zPosition = raised_ ? 1 : 0;
}

}  // namespace gp
