#pragma once
// A cell of a segmented bar on a Settings card: a title, with an optional
// thumbnail above it. Filled cells show their selection as an accent fill,
// the others as an accent ring. A click calls onClick while the cell is
// enabled (the highlights switch disables the cells it leads).
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Label.h"

namespace gp {

class SegCell : public Control {
 public:
  SegCell(const std::string& title, std::shared_ptr<View> thumb, bool filled);

  std::function<void()> onClick;
  Label& label() const { return *label_; }
  View* thumb() const { return thumb_.get(); }
  bool isFilled() const { return filled_; }
  bool isSelected() const { return selected_; }
  void paint(bool selected);

  void layout() override;
  void updateLayer() override;

 private:
  std::shared_ptr<Label> label_;
  std::shared_ptr<View> thumb_;
  bool filled_;
  bool selected_ = false;
};

}  // namespace gp
