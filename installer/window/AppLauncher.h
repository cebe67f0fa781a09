#pragma once
// Starts the installed app after a successful install: its program runs in a
// process group of its own with nothing of ours on its standard streams, so
// it lives on after the installer quits.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp::installer {

class AppLauncher {
 public:
  virtual ~AppLauncher() = default;
  virtual Expected<void> open(const std::string& program) = 0;
};

class ProcessAppLauncher final : public AppLauncher {
 public:
  Expected<void> open(const std::string& program) override;
};

}  // namespace gp::installer
