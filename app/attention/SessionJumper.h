#pragma once
// The jumps attention asks for when it decides on its own to take the user
// to a session (a click on a toast, the automatic jump after an answered
// session): the jump road fills it. Main thread only.
#include <string>

#include "app/core/model/SessionRow.h"

namespace gp {

class SessionJumper {
 public:
  virtual ~SessionJumper() = default;
  // Brings the window that hosts the session to the front and rings it.
  // `asker` says who asked ("toast", "list", "hotkey (idx 0/2)" …): every
  // jump writes one log line that names it, so a window that came forward
  // can be traced to what moved it.
  virtual void focus(const SessionRow& row, const std::string& asker) = 0;
  // The same jump made without the user asking (the automatic jump after an
  // answer, the idle jump): the log says so and why.
  void focusAutomatically(const SessionRow& row, const std::string& why) { focus(row, "automatic (" + why + ")"); }
  // Whether the front window already shows this session (no jump is needed).
  virtual bool frontmostIsSession(const SessionRow& row) = 0;
};

}  // namespace gp
