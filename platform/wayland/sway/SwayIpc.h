#pragma once
// Requests to sway (or another i3-IPC compositor) and their replies, one at a
// time over a socket of their own. Blocks the calling thread for the round
// trip (a local compositor answers in well under a millisecond), at most
// kTimeout; any thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/Expected.h"
#include "platform/wayland/sway/SwayIpcFrames.h"

namespace gp::sway {

// What the desktop services ask sway through: the socket, or a test's peer.
class SwayRequests {
 public:
  virtual ~SwayRequests() = default;
  // The reply's payload.
  virtual Expected<std::string> request(Message type, std::string_view payload) = 0;

  // The reply as JSON.
  Expected<nlohmann::json> requestJson(Message type, std::string_view payload = {});
  // Runs sway commands (";"-separated); fails with the first one's error.
  Expected<void> command(std::string_view commands);
};

class SwayIpc final : public SwayRequests {
 public:
  static constexpr double kTimeout = 2.0;
  // Connects to the socket at `path` (SWAYSOCK or I3SOCK).
  static Expected<std::unique_ptr<SwayIpc>> connect(const std::string& path);
  ~SwayIpc() override;
  SwayIpc(const SwayIpc&) = delete;
  SwayIpc& operator=(const SwayIpc&) = delete;

  Expected<std::string> request(Message type, std::string_view payload) override;

 private:
  SwayIpc(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  Expected<std::string> exchange(Message type, std::string_view payload);

  std::mutex mutex_;
  std::string path_;
  int fd_;
};

// A connected stream socket to an i3-IPC path, close-on-exec; `nonBlocking`
// for the event stream.
Expected<int> connectIpcSocket(const std::string& path, bool nonBlocking);

}  // namespace gp::sway
