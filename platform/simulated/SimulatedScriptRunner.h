#pragma once
// Runs scripts against a simulated desktop: each is recorded, and the
// desktop's script rules decide its result and what it does.
#include <memory>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/ScriptRunner.h"

namespace gp {

class SimulatedScriptRunner final : public ScriptRunner {
 public:
  explicit SimulatedScriptRunner(std::shared_ptr<SimulatedDesktop> desktop)
      : desktop_(std::move(desktop)) {}
  Expected<std::string> run(const std::string& script) override {
    return desktop_->runScript(script);
  }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
