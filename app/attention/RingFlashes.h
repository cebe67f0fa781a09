#pragma once
// What attention asks of the focus ring: to let go of a session that no
// longer needs the user, and to flash a terminal pane that was interrupted
// or that the user clicked into. The program's ring answers through
// FocusRingFlashes; tests record the calls. Main thread only.
#include <cstdint>
#include <memory>

#include "app/focusring/TerminalFocusRing.h"

namespace gp {

class RingFlashes {
 public:
  using PaneRing = TerminalFocusRing::PaneRing;

  virtual ~RingFlashes() = default;
  // Dismisses the ring around that shell unless it carries a caption.
  virtual void dismissIfTarget(std::int32_t shellPid) = 0;
  // The session turned "paused": its pane rings in the "paused" look.
  virtual void flashInterrupted(const PaneRing& ring) = 0;
  // The user clicked into the session's pane; the ring decides whether a
  // flash is due.
  virtual void flashFocused(const PaneRing& ring) = 0;
};

// The focus ring itself.
class FocusRingFlashes final : public RingFlashes {
 public:
  explicit FocusRingFlashes(std::shared_ptr<TerminalFocusRing> ring) : ring_(std::move(ring)) {}
  void dismissIfTarget(std::int32_t shellPid) override { ring_->dismissIfTarget(shellPid); }
  void flashInterrupted(const PaneRing& ring) override { ring_->flashInterrupted(ring); }
  void flashFocused(const PaneRing& ring) override { ring_->flashFocused(ring); }

 private:
  std::shared_ptr<TerminalFocusRing> ring_;
};

}  // namespace gp
