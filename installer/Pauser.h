#pragma once
// A clock that can also wait: the quitting of a running app polls in short
// slices. Tests hand in one whose pause only moves virtual time.
namespace gp::installer {

class Pauser {
 public:
  virtual ~Pauser() = default;
  virtual double now() const = 0;           // monotonic seconds
  virtual void pause(double seconds) = 0;   // blocks the calling thread
};

class SystemPauser final : public Pauser {
 public:
  double now() const override;
  void pause(double seconds) override;
};

}  // namespace gp::installer
