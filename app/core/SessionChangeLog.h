#pragma once
// One log line per change in the published sessions, so that a person
// watching the app's output (there is no window on Linux) sees sessions come,
// change status and go:
//   GP session: + proj-alpha #01 (pts3) working
//   GP session: proj-alpha #01 (pts3) working -> needs
//   GP session: - proj-alpha #01 (pts3)
// Main thread only.
#include <map>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/core/PublishObserver.h"

namespace gp {

class SystemLog;

class SessionChangeLog final : public PublishObserver {
 public:
  static constexpr const char* kArea = "GP session:";

  // The log must outlive this object.
  explicit SessionChangeLog(SystemLog& log) : log_(log) {}

  // Compares the rows with the last publish and logs what changed.
  void published(const std::vector<SessionRow>& rows) override;

 private:
  struct Seen {
    std::string label;
    SessionStatus status;
  };
  static std::string labelOf(const SessionRow& row);

  SystemLog& log_;
  std::map<std::string, Seen> last_;  // by row id
};

}  // namespace gp
