#pragma once
// The system's alert sound: the short signal that tells the user an action
// was refused (a chosen file that is no picture, a key that cannot be used).
// It does not wait for the sound. Main thread.
namespace gp {

class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void beep() = 0;
};

}  // namespace gp
