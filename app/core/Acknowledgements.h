#pragma once
// The sessions the user has acknowledged: a finished session whose terminal
// the user focused (or jumped to) reads "seen" until its real status changes
// or it disappears. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/core/RowTransform.h"

namespace gp {

class Acknowledgements final : public RowTransform {
 public:
  // Records the status the user has seen for a session.
  void acknowledge(const std::string& id, SessionStatus status);

  // Forgets the entries of sessions that are gone or whose status changed,
  // lays "seen" over the rows whose acknowledged status still holds, and
  // returns the rows ordered stably by cwd, then seq.
  std::vector<SessionRow> apply(std::vector<SessionRow> rows) override;

  const std::map<std::string, SessionStatus>& entries() const { return acked_; }

 private:
  std::map<std::string, SessionStatus> acked_;  // session id -> acknowledged status
};

}  // namespace gp
