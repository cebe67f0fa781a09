#pragma once
// A cell of a segmented bar on a Settings card: a title (wrapped, centred,
// where the cell is narrower than it), with an optional thumbnail above it. Filled cells show their selection as an accent fill,
// the others as an accent ring. A click calls onClick while the cell is
// enabled (the highlights switch disables the cells it leads).
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace gp {

class SegCell : public Control {
 public:
  static constexpr double kLabelInset = 2;  // either side of the title

  SegCell(const std::string& title, std::shared_ptr<View> thumb, bool filled);

  // The width that shows the title on one line (and the thumbnail) whole.
  double fittingWidth() const;
  // The least width that wraps the title between words, never inside one.
  double leastWidth() const;
  // The height the cell's content needs at `width`.
  double heightForWidth(double width) const;

  std::function<void()> onClick;
  Label& label() const { return *label_; }
  View* thumb() const { return thumb_.get(); }
  bool isSelected() const { return selected_; }
  void paint(bool selected);

  void layout() override;
  void updateLayer() override;

 private:
  double labelTop() const;

  std::shared_ptr<WrappingLabel> label_;
  std::shared_ptr<View> thumb_;
  bool filled_;
  bool selected_ = false;
};

}  // namespace gp
