#include "platform/foundation/SystemLog.h"

namespace gp {

std::string SystemLog::compose(std::string_view area, std::string_view text) {
  std::string line;
  line.reserve(area.size() + 1 + text.size());
  line += area;
  if (!area.empty() && !text.empty()) line += ' ';
  line += text;
  return line;
}

}  // namespace gp
