#pragma once
// Smooth scrolling from XInput 2 devices. A pointer's scroll valuators carry
// running totals in motion events; the change since the last event, divided
// by the axis' increment (one wheel notch), scrolls as far as that many
// notches do. The server also makes core wheel presses out of these
// valuators, stamped with the motion's time: those are dropped, so one notch
// scrolls once. Pure (fed numbers from the events), so it is tested on
// recorded values. Private to this floor.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace gp::x11 {

struct ScrollAxis {
  uint16_t valuator = 0;
  bool horizontal = false;
  double increment = 1;  // the valuator's change for one notch; negative on inverted axes
};

// Points; positive moves the content down or right (as the wheel's up and left).
struct ScrollDelta {
  double dx = 0, dy = 0;
};

struct ValuatorMotion {
  uint16_t device = 0;  // the master pointer
  uint16_t source = 0;  // the physical device behind it
  uint32_t time = 0;    // server time
  std::vector<std::pair<uint16_t, double>> values;  // valuator number, its value
};

class SmoothScroll {
 public:
  // How far one notch (one increment) scrolls.
  explicit SmoothScroll(double pointsPerNotch) : pointsPerNotch_(pointsPerNotch) {}

  // A master pointer's scroll axes, as its current physical device gives
  // them (none: it only has wheel buttons). Its last values are forgotten.
  void setAxes(uint16_t device, std::vector<ScrollAxis> axes);
  bool scrollsSmoothly(uint16_t device) const;
  // The pointer entered one of our windows: what the valuators did
  // elsewhere is not ours to scroll by.
  void reset();
  // One motion event; a delta when its scroll valuators moved since the last.
  // The first values after a reset or a change of device only set where
  // counting starts (the server's own wheel presses then still scroll).
  std::optional<ScrollDelta> motion(const ValuatorMotion& m);
  // Whether a core wheel press at server time `time` was made by the server
  // from a motion already scrolled by.
  bool isEmulated(uint32_t time) const { return scrolledAt_ && *scrolledAt_ == time; }

 private:
  struct Device {
    std::vector<ScrollAxis> axes;
    uint16_t source = 0;
    std::map<uint16_t, double> last;
  };
  double pointsPerNotch_;
  std::map<uint16_t, Device> devices_;
  std::optional<uint32_t> scrolledAt_;
};

}  // namespace gp::x11
