#pragma once
// The 48-by-3 bar inside a quota capsule; the capsule shortens it first when
// short of room.
#include "app/widgets/ContextBarView.h"

namespace gp {

class MicroProgressBar : public ContextBarView {
 public:
  static constexpr double kWidth = 48;
  static constexpr double kHeight = 3;

  explicit MicroProgressBar(const AppSettings& settings) : ContextBarView(settings) {
    setFrameSize({kWidth, kHeight});
  }
  Size intrinsicContentSize() const override { return {kWidth, kHeight}; }
};

}  // namespace gp
