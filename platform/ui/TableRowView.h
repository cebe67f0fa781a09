#pragma once
// The view behind one row of a table: it holds the row's cell and draws the
// selection (unless the table draws none). A raised row draws above its
// neighbours (so a lifted card and its shadow are not covered by the rows
// after it). Tables reuse the plain ones.
#include "platform/ui/View.h"

namespace gp {

class TableRowView : public View {
 public:
  TableRowView();

  bool isSelected() const { return selected_; }
  void setSelected(bool on);
  // Whether the selection is drawn (the table's highlight style).
  void setDrawsSelection(bool on);
  bool isRaised() const { return raised_; }
  void setRaised(bool on);

  void updateLayer() override;

 private:
  bool selected_ = false;
  bool drawsSelection_ = true;
  bool raised_ = false;
};

}  // namespace gp
