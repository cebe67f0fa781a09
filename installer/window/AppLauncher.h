#pragma once
// Starts the installed app after a successful install. On this system a
// bundle is opened by running its program, Contents/MacOS/glimmerpod, in a
// process group of its own with nothing of ours on its standard streams, so
// it lives on after the installer quits.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp::installer {

class AppLauncher {
 public:
  virtual ~AppLauncher() = default;
  virtual Expected<void> open(const std::string& bundle) = 0;
};

class ProcessAppLauncher final : public AppLauncher {
 public:
  static constexpr const char* kProgram = "Contents/MacOS/glimmerpod";
  Expected<void> open(const std::string& bundle) override;
};

}  // namespace gp::installer
