#pragma once
// The memory behind the status dots' one-time entrances: per session key,
// the last status applied and when a change last could have played an
// entrance. A change to "done" pops, a change to "working" or "checking"
// plays an intro, at most once per window of 3 s per key; every such change
// restarts the window whether it played or not. The first status seen under
// a key never plays, and "needs" never has an entrance. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/settings/SessionStatus.h"

namespace gp {

enum class DotEntrance { none, pop, intro };

class DotEntrances {
 public:
  static constexpr double kWindow = 3.0;

  struct Decision {
    bool changed = false;  // the status differs from the last one under the key
    DotEntrance entrance = DotEntrance::none;
  };

  // Records `status` under `key` at media time `now`.
  Decision record(const std::string& key, SessionStatus status, double now);

  std::optional<SessionStatus> lastStatus(const std::string& key) const;
  std::optional<double> lastEntranceAt(const std::string& key) const;
  void forget(const std::string& key);

 private:
  std::map<std::string, SessionStatus, std::less<>> lastStatus_;
  std::map<std::string, double, std::less<>> lastEntranceAt_;
};

}  // namespace gp
