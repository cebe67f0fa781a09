#pragma once
// A pasteboard: data stored under type strings (a reverse-DNS name such as
// "public.utf8-plain-text"). Main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;

  // Empties the pasteboard; returns the new change count.
  virtual std::int64_t clear() = 0;
  // Adds or replaces the data of one type. Fails for an empty type.
  virtual Expected<void> setData(const std::string& type, std::string bytes) = 0;
  virtual std::optional<std::string> data(const std::string& type) const = 0;
  // In the order they were first set since the last clear.
  virtual std::vector<std::string> types() const = 0;
  // Grows with every clear, so a reader can tell that the contents changed.
  virtual std::int64_t changeCount() const = 0;
};

}  // namespace gp
