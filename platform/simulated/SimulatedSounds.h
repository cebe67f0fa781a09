#pragma once
// Named sounds of a simulated desktop: played sounds are recorded, not heard.
#include <memory>

#include "platform/simulated/SimulatedDesktop.h"
#include "platform/system/Sounds.h"

namespace gp {

class SimulatedSounds final : public Sounds {
 public:
  explicit SimulatedSounds(std::shared_ptr<SimulatedDesktop> desktop)
      : desktop_(std::move(desktop)) {}
  std::vector<std::string> names() const override { return desktop_->soundNames(); }
  Expected<void> play(const std::string& name, double volume) override {
    return desktop_->playSound(name, volume);
  }

 private:
  std::shared_ptr<SimulatedDesktop> desktop_;
};

}  // namespace gp
