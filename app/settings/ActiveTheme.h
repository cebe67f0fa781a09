#pragma once
// The theme in use. It comes into being at its first read, from the stored
// theme id, and afterwards changes only through apply(). The specs live for
// the process, so the current one is held as a pointer and a read never
// copies or locks.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "app/settings/ThemeSpec.h"

namespace gp {

class ActiveTheme {
 public:
  // `storedId` gives the id to start from at the first read.
  explicit ActiveTheme(std::function<std::string()> storedId);

  const ThemeSpec& current() const;
  void apply(std::string_view id);  // an unknown id gives the fallback theme

 private:
  std::function<std::string()> storedId_;
  mutable std::atomic<const ThemeSpec*> current_{nullptr};
};

}  // namespace gp
