/*
 * Appends each written line to a vector and answers queries from it, all under one mutex. Queries
 * return copies or a bool, so a caller holds nothing that a later write or clear could change.
 */
#include "platform/foundation/RecordingSystemLog.h"

namespace gp {

std::vector<std::string> RecordingSystemLog::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> RecordingSystemLog::linesIn(std::string_view area) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& line : lines_) {
    // substr stops at the line's end, so a line shorter than the area does not match; an empty
    // area matches every line.
    if (std::string_view(line).substr(0, area.size()) == area) out.push_back(line);
  }
  return out;
}

bool RecordingSystemLog::contains(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void RecordingSystemLog::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void RecordingSystemLog::write(std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

}  // namespace gp
