#pragma once
// A label that wraps to the width it is given: only its height is
// intrinsic, so a long text makes its container taller instead of wider.
// Owners that place by frames ask heightForWidth().
#include <string>

#include "platform/ui/Label.h"

namespace gp {

class WrappingLabel : public Label {
 public:
  explicit WrappingLabel(std::string text);

  // The height the text needs when wrapped at `width`.
  double heightForWidth(double width) const;

  Size intrinsicContentSize() const override;
  void layout() override;
};

}  // namespace gp
