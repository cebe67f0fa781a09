#pragma once
// The two clocks every component takes from outside, so a test can hand it
// virtual time instead of the system's.

namespace gp {

// Seconds since 1970-01-01 UTC; may jump when the user sets the time.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual double now() const = 0;
};

// Monotonic seconds from an arbitrary origin; for timers and durations.
class MediaClock {
 public:
  virtual ~MediaClock() = default;
  virtual double now() const = 0;
};

namespace clockdetail {
// Both interfaces name their reading now(); these sides let one class provide
// both readings under distinct names.
class WallSide : public WallClock {
 public:
  double now() const final { return wallNow(); }
  virtual double wallNow() const = 0;
};
class MediaSide : public MediaClock {
 public:
  double now() const final { return mediaNow(); }
  virtual double mediaNow() const = 0;
};
}  // namespace clockdetail

// A source of both readings. Call wallNow()/mediaNow() directly, or pass
// wall()/media() where one clock is expected.
class DualClock : public clockdetail::WallSide, public clockdetail::MediaSide {
 public:
  const WallClock& wall() const { return *this; }
  const MediaClock& media() const { return *this; }
};

}  // namespace gp
