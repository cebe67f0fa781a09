#pragma once
// How long the user has left keyboard and pointer alone. Any thread.
namespace gp {

class IdleTime {
 public:
  virtual ~IdleTime() = default;
  // Seconds since the last input event of any kind.
  virtual double secondsSinceLastInput() const = 0;
};

}  // namespace gp
