#pragma once
// Attention as the app core asks for it: the reactions to status changes
// (toasts, ring flashes, the automatic jump), the "checking" overlay and the
// acknowledgements as the user's focus moves, the home application and the
// focused-terminal flash. Built by the program's entry over the links the
// core hands it, the toasts, the ring and the jump road. Main thread only.
//
// A publish runs, in order: the status transitions, the home application,
// the reaction to a newly focused terminal, and the pruning of "checking".
#include <memory>
#include <string>

#include "app/attention/AttentionToasts.h"
#include "app/attention/CheckingFlow.h"
#include "app/attention/FocusFlash.h"
#include "app/attention/HomeTracker.h"
#include "app/attention/RingFlashes.h"
#include "app/attention/SessionJumper.h"
#include "app/attention/StatusTransitions.h"
#include "app/core/AttentionServices.h"
#include "app/core/FloorLinks.h"

namespace gp {

class AppSettings;
class Workspace;

class Attention final : public AttentionServices {
 public:
  struct Parts {
    AttentionLinks links;
    const AppSettings& settings;
    const Workspace& workspace;
    std::string ownBundleId;  // this app's ("" when it has none)
    std::shared_ptr<AttentionToasts> toasts;
    std::shared_ptr<RingFlashes> ring;
    std::shared_ptr<SessionJumper> jumper;
  };
  // The links, settings and workspace must outlive attention.
  explicit Attention(Parts parts);

  void noteLaunchFocusToken(const std::string& token) override { checking_.noteLaunchToken(token); }
  void noteLaunchFlashToken(const std::string& token) override { flash_.noteLaunchToken(token); }
  void published(const std::vector<SessionRow>& rows) override;
  void trackHome() override { home_.trackHome(); }
  void checkFocusFlash() override { flash_.check(); }
  // The attention cycling fills it.
  void jumpToNextAttention() override {}

  CheckingFlow& checking() { return checking_; }
  const StatusTransitions& transitions() const { return transitions_; }
  const HomeTracker& home() const { return home_; }
  const FocusFlash& flash() const { return flash_; }

 private:
  std::shared_ptr<AttentionToasts> toasts_;
  std::shared_ptr<RingFlashes> ring_;
  std::shared_ptr<SessionJumper> jumper_;
  CheckingFlow checking_;
  HomeTracker home_;
  FocusFlash flash_;
  StatusTransitions transitions_;
};

}  // namespace gp
