#pragma once
// A ring display that draws nothing: it records what would be shown, hidden,
// re-ordered and pulsed, and can log each step. It stands in until the ring
// panels exist, and lets tests see what the service decided. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/focusring/RingDisplay.h"

namespace gp {

class SystemLog;

class RecordingRingDisplay final : public RingDisplay {
 public:
  // With a log, every step also writes a "GP ring:" line.
  explicit RecordingRingDisplay(SystemLog* log = nullptr) : log_(log) {}

  void show(const RingPresentation& ring) override;
  void hide() override;
  bool isShown() const override { return current_.has_value(); }
  void orderAbove(std::uint32_t windowNumber) override;
  void emphasize(std::int32_t shellPid) override;

  // The ring shown now, if any.
  const std::optional<RingPresentation>& current() const { return current_; }
  // Every ring shown, in order.
  const std::vector<RingPresentation>& shown() const { return shown_; }
  std::size_t hides() const { return hides_; }
  // The window of every re-ordering, in order.
  const std::vector<std::uint32_t>& orderings() const { return orderings_; }
  const std::vector<std::int32_t>& emphasized() const { return emphasized_; }

 private:
  SystemLog* log_;
  std::optional<RingPresentation> current_;
  std::vector<RingPresentation> shown_;
  std::size_t hides_ = 0;
  std::vector<std::uint32_t> orderings_;
  std::vector<std::int32_t> emphasized_;
};

}  // namespace gp
