#pragma once
// Counts clicks the way double clicks are recognised: a press of the same
// button soon after the last one, near where it was, continues the count.
#include <cmath>
#include <cstdint>

namespace gp {

class ClickCounter {
 public:
  static constexpr uint32_t kIntervalMs = 500;
  static constexpr double kSlop = 4;  // pixels

  // Server time in milliseconds, root pixels; the count for this press.
  int press(int button, uint32_t timeMs, double x, double y) {
    bool continues = count_ > 0 && button == button_ && timeMs - time_ <= kIntervalMs &&
                     std::abs(x - x_) <= kSlop && std::abs(y - y_) <= kSlop;
    count_ = continues ? count_ + 1 : 1;
    button_ = button;
    time_ = timeMs;
    x_ = x;
    y_ = y;
    return count_;
  }
  // The count the release of the last press carries.
  int current() const { return count_ > 0 ? count_ : 1; }

 private:
  int count_ = 0;
  int button_ = 0;
  uint32_t time_ = 0;
  double x_ = 0, y_ = 0;
};

}  // namespace gp
