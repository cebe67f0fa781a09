#pragma once
// Diagnostics that are always on. Each line starts with its area ("GP jump:",
// "GP recent:", "GP-DBG"), so one subsystem's lines can be picked out.
#include <string>
#include <string_view>

namespace gp {

class SystemLog {
 public:
  virtual ~SystemLog() = default;

  // Writes "<area> <text>", or the text alone when the area is empty.
  void log(std::string_view area, std::string_view text) { write(compose(area, text)); }

  // A line that already carries its area.
  void log(std::string_view line) { write(std::string(line)); }

  static std::string compose(std::string_view area, std::string_view text);

 protected:
  virtual void write(std::string line) = 0;
};

}  // namespace gp
