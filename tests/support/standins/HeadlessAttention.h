#pragma once
// Attention where no attention floor is wired (the core's own tests, a
// headless run): it reacts to nothing, so no toast, "checking" mark,
// acknowledgement or jump ever comes from it. Main thread only.
#include "app/core/AttentionServices.h"

namespace gp {

class HeadlessAttention final : public AttentionServices {
 public:
  void noteLaunchFocusToken(const std::string&) override {}
  void noteLaunchFlashToken(const std::string&) override {}
  void published(const std::vector<SessionRow>&) override {}
  void trackHome() override {}
  void checkFocusFlash() override {}
  void jumpToNextAttention() override {}
};

}  // namespace gp
