#include "app/widgets/MicroProgressBar.h"

namespace gp {

MicroProgressBar::MicroProgressBar(const AppSettings& settings) : ContextBarView(settings) {
  setFrameSize({kWidth, kHeight});
  // Gives way to its neighbours when the capsule is short of room.
  setContentHuggingPriority(250, LayoutAxis::Horizontal);
}

}  // namespace gp
