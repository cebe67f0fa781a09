#pragma once
// How long the user has left keyboard and pointer alone. Any thread.
namespace gp {

class IdleTime {
 public:
  virtual ~IdleTime() = default;
  // Seconds since the last input event of any kind.
  virtual double secondsSinceLastInput() const = 0;
  // False where the desktop tells us nothing of the user's input: the
  // reading is then meaningless, and what depends on it stays off.
  virtual bool available() const { return true; }
};

}  // namespace gp
