#pragma once
// The system's named alert sounds. Any thread; play() does not wait for the
// sound to end.
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class Sounds {
 public:
  virtual ~Sounds() = default;
  virtual std::vector<std::string> names() const = 0;
  // Volume from 0 (silent) to 1; outside values are clamped. Fails for an
  // unknown name or a volume that is not a number.
  virtual Expected<void> play(const std::string& name, double volume) = 0;
};

}  // namespace gp
