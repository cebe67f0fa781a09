#pragma once
// The main loop seen as a queue, for code that takes any TaskQueue or
// SerialQueue (work posted here runs on the main thread in every mode).
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/TaskQueue.h"

namespace gp {

class MainQueue final : public SerialQueue {
 public:
  explicit MainQueue(MainLoop& loop) : loop_(loop) {}

  void async(std::function<void()> fn) override { loop_.async(std::move(fn)); }
  void after(double seconds, std::function<void()> fn) override {
    loop_.after(seconds, std::move(fn));
  }
  const std::string& label() const override { return label_; }
  bool isCurrent() const override { return loop_.isMainThread(); }
  MainLoop& loop() const { return loop_; }

 private:
  MainLoop& loop_;
  std::string label_ = "main";
};

}  // namespace gp
