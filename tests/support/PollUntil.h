#pragma once
// Waits, in real time, for something another process does: `done` is asked
// every 20 ms until it holds or `timeout` seconds pass.
#include <chrono>
#include <functional>
#include <thread>

namespace gp::test {

inline bool pollUntil(const std::function<bool()>& done, double timeout = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace gp::test
