/*
 * Passes each publish through the status transitions, the automatic jumps and the "checking" flow.
 * The shared parts are moved into members first, since the three flows built after them keep
 * references into them.
 */
#include "app/attention/Attention.h"

namespace gp {

Attention::Attention(Parts parts)
    : toasts_(std::move(parts.toasts)),
      ring_(std::move(parts.ring)),
      jumper_(std::move(parts.jumper)),
      autoJumps_(std::move(parts.autoJumps)),
      checking_({parts.links.sessions, parts.links.requests, parts.links.acknowledgements, parts.links.checking,
                 *toasts_, parts.links.dataDir}),
      flash_({parts.links.sessions, parts.links.shell, *ring_, parts.workspace, parts.settings, parts.links.dataDir,
              [this] { autoJumps_->trackHome(); }}),
      transitions_({*toasts_, *ring_, *jumper_, checking_, parts.workspace, parts.settings}) {
  autoJumps_->onLaterIdleJump(weak_.bind([](Attention& self, const SessionRow& row) { self.checking_.enterChecking(row); }));
}

// The jumps are shared and may outlive this object, so the callback bound in the constructor is
// taken back.
Attention::~Attention() { autoJumps_->onLaterIdleJump({}); }

void Attention::published(const std::vector<SessionRow>& rows) {
  transitions_.notify(rows);
  autoJumps_->trackHome();
  // Marked here, before the token is read below.
  if (auto idleJump = autoJumps_->maybeIdleAutoJump(rows)) checking_.enterChecking(*idleJump);
  autoJumps_->maybeAutoReturn(rows);
  checking_.dismissFocusedToast();
  checking_.pruneChecking();
}

}  // namespace gp
