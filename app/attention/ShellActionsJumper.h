#pragma once
// The jumper until the jump road is built: a jump goes through the shell's
// actions (which log it), and no window ever counts as already showing the
// session. Main thread only.
#include "app/attention/SessionJumper.h"

namespace gp {

class ShellActions;

class ShellActionsJumper final : public SessionJumper {
 public:
  // `actions` must outlive the jumper.
  explicit ShellActionsJumper(ShellActions& actions) : actions_(actions) {}

  void focus(const SessionRow& row) override;
  bool frontmostIsSession(const SessionRow&) override { return false; }

 private:
  ShellActions& actions_;
};

}  // namespace gp
