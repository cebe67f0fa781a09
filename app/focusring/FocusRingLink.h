#pragma once
// What the app core sees of the focus ring: the warm-up at start and the
// publish steps of every refresh. The ring itself is shared with the floors
// that arm it (jumps and attention), so the core holds it through this link.
// Main thread only.
#include <memory>
#include <vector>

#include "app/core/FocusRingService.h"
#include "app/focusring/TerminalFocusRing.h"

namespace gp {

class FocusRingLink final : public FocusRingService {
 public:
  explicit FocusRingLink(std::shared_ptr<TerminalFocusRing> ring) : ring_(std::move(ring)) {}

  void prewarm() override { ring_->prewarm(); }
  // Each publish: the always-on rings, then the live caption, follow the rows.
  void published(const std::vector<SessionRow>& rows) override {
    ring_->updateAlwaysOn(rows);
    ring_->refreshLiveCaption(rows);
  }

  TerminalFocusRing& ring() { return *ring_; }

 private:
  std::shared_ptr<TerminalFocusRing> ring_;
};

}  // namespace gp
