#pragma once
// What a jump asks of the focus ring: mark the shell it is about to focus,
// then ring the editor's terminal pane or the raised window.
// TerminalJumpRing passes the calls to the program's one TerminalFocusRing.
// Main thread only.
#include <cstdint>
#include <memory>

#include "app/focusring/TerminalFocusRing.h"

namespace gp {

class JumpRing {
 public:
  virtual ~JumpRing() = default;
  virtual void armJump(std::int32_t target) = 0;
  virtual void highlight(const TerminalFocusRing::PaneRing& ring, bool strictToken, bool fromJump) = 0;
  virtual void highlightWindow(const TerminalFocusRing::WindowRing& ring) = 0;
};

class TerminalJumpRing final : public JumpRing {
 public:
  explicit TerminalJumpRing(std::shared_ptr<TerminalFocusRing> ring) : ring_(std::move(ring)) {}
  void armJump(std::int32_t target) override { ring_->armJump(target); }
  void highlight(const TerminalFocusRing::PaneRing& ring, bool strictToken, bool fromJump) override {
    ring_->highlight(ring, strictToken, fromJump);
  }
  void highlightWindow(const TerminalFocusRing::WindowRing& ring) override { ring_->highlightWindow(ring); }

 private:
  std::shared_ptr<TerminalFocusRing> ring_;
};

}  // namespace gp
