#pragma once
// Attention as the app core asks for it: the reactions to status changes
// (toasts, ring flashes, the automatic jump), the "checking" overlay and the
// acknowledgements as the user's focus moves, the focused-terminal flash, and
// the jumps it makes on its own (the home application, the idle auto-jump and
// its return, the next-attention hot key). Built by the program's entry over
// the links the core hands it, the toasts, the ring and the jump road. Main
// thread only.
//
// A publish runs, in order: the status transitions, the home application,
// the idle auto-jump (its session enters "checking"), the automatic return,
// the reaction to a newly focused terminal, and the pruning of "checking".
#include <memory>
#include <string>

#include "app/attention/AttentionToasts.h"
#include "app/attention/AutoJumps.h"
#include "app/attention/CheckingFlow.h"
#include "app/attention/FocusFlash.h"
#include "app/attention/RingFlashes.h"
#include "app/attention/SessionJumper.h"
#include "app/attention/StatusTransitions.h"
#include "app/core/AttentionServices.h"
#include "app/core/FloorLinks.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class AppSettings;
class Workspace;

class Attention final : public AttentionServices {
 public:
  struct Parts {
    AttentionLinks links;
    const AppSettings& settings;
    const Workspace& workspace;
    std::shared_ptr<AttentionToasts> toasts;
    std::shared_ptr<RingFlashes> ring;
    std::shared_ptr<SessionJumper> jumper;
    std::shared_ptr<AutoJumps> autoJumps;
  };
  // The links, settings and workspace must outlive attention.
  explicit Attention(Parts parts);
  ~Attention() override;

  void noteLaunchFocusToken(const std::string& token) override { checking_.noteLaunchToken(token); }
  void noteLaunchFlashToken(const std::string& token) override { flash_.noteLaunchToken(token); }
  void published(const std::vector<SessionRow>& rows) override;
  void trackHome() override { autoJumps_->trackHome(); }
  void checkFocusFlash() override { flash_.check(); }
  void jumpToNextAttention() override { autoJumps_->jumpToNextAttention(); }

  CheckingFlow& checking() { return checking_; }
  const StatusTransitions& transitions() const { return transitions_; }
  const FocusFlash& flash() const { return flash_; }

 private:
  std::shared_ptr<AttentionToasts> toasts_;
  std::shared_ptr<RingFlashes> ring_;
  std::shared_ptr<SessionJumper> jumper_;
  std::shared_ptr<AutoJumps> autoJumps_;
  CheckingFlow checking_;
  FocusFlash flash_;
  StatusTransitions transitions_;
  WeakPtrFactory<Attention> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
