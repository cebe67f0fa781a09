#pragma once
// Keeps every line in memory instead of logging it, for tests that check
// what was logged. Safe to write from several threads.
#include <mutex>
#include <string>
#include <vector>

#include "platform/foundation/SystemLog.h"

namespace gp {

class RecordingSystemLog final : public SystemLog {
 public:
  std::vector<std::string> lines() const;
  // The lines that begin with the area (for instance "GP jump:").
  std::vector<std::string> linesIn(std::string_view area) const;
  bool contains(std::string_view fragment) const;
  void clear();

 protected:
  void write(std::string line) override;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace gp
