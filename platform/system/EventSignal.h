#pragma once
// A descriptor that is readable while something is pending: lets the fakes
// behave like the real event sources under a run loop.
namespace gp {

class EventSignal {
 public:
  EventSignal();
  ~EventSignal();
  EventSignal(const EventSignal&) = delete;
  EventSignal& operator=(const EventSignal&) = delete;

  int fd() const { return fd_; }
  void raise();
  void clear();

 private:
  int fd_ = -1;
};

}  // namespace gp
