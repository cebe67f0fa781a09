#pragma once
// The jumps attention asks for when it decides on its own to take the user
// to a session (a click on a toast, the automatic jump after an answered
// session): the jump road fills it. Main thread only.
#include "app/core/model/SessionRow.h"

namespace gp {

class SessionJumper {
 public:
  virtual ~SessionJumper() = default;
  // Brings the window that hosts the session to the front and rings it.
  virtual void focus(const SessionRow& row) = 0;
  // Whether the front window already shows this session (no jump is needed).
  virtual bool frontmostIsSession(const SessionRow& row) = 0;
};

}  // namespace gp
