#pragma once
// What one install step reports.
#include <string>

#include "installer/InstallStep.h"

namespace gp::installer {

struct StepResult {
  InstallStep step = InstallStep::app;
  bool ok = false;
  std::string detail;    // one line, already in the chosen language
  bool skipped = false;  // succeeded without doing anything
};

}  // namespace gp::installer
