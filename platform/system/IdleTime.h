#pragma once
// How long the user has left keyboard and pointer alone. Any thread.
#include <functional>
#include <optional>

namespace gp {

class IdleTime {
 public:
  virtual ~IdleTime() = default;
  // Seconds since the last input event of any kind. A source that asks the
  // desktop only now and then carries its last answer forward by the clock,
  // which cannot see input since: its reading is then never less than the
  // truth, and may be more.
  virtual double secondsSinceLastInput() const = 0;
  // False where the desktop tells us nothing of the user's input: the
  // reading is then meaningless, and what depends on it stays off.
  virtual bool available() const { return true; }
  // A reading the desktop takes now, for a decision that must not act on a
  // carried-forward one: `done` gets it on the main loop, or nullopt when
  // the desktop did not answer. Where every reading is taken on the spot
  // (the default), it is secondsSinceLastInput(), at once. Main thread.
  virtual void readFresh(std::function<void(std::optional<double>)> done) const { done(secondsSinceLastInput()); }
};

}  // namespace gp
