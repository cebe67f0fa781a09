#pragma once
// The i3/sway IPC wire format: "i3-ipc", the payload's length and the
// message type (both 32 bits in the host's order), then the payload (JSON).
// Replies carry the request's type; events have the high bit set.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gp::sway {

enum class Message : std::uint32_t {
  RunCommand = 0,
  GetWorkspaces = 1,
  Subscribe = 2,
  GetOutputs = 3,
  GetTree = 4,
  GetConfig = 9,
  GetInputs = 100,
};

inline constexpr std::uint32_t kEventBit = 0x80000000u;
enum class Event : std::uint32_t {
  Workspace = kEventBit | 0,
  Window = kEventBit | 3,
  Binding = kEventBit | 5,
  Shutdown = kEventBit | 6,
  Input = kEventBit | 21,
};

inline constexpr std::string_view kMagic = "i3-ipc";
inline constexpr std::size_t kHeaderSize = kMagic.size() + 8;
// A larger payload is taken for a broken stream: no tree comes near it.
inline constexpr std::uint32_t kMaxPayload = 64u << 20;

std::string encodeFrame(std::uint32_t type, std::string_view payload);

struct Frame {
  std::uint32_t type = 0;
  std::string payload;
};

// Frames out of a byte stream, fed as it arrives.
class FrameReader {
 public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole frame; none until one is complete, or once the stream
  // turned out broken (a wrong magic or an oversized length).
  std::optional<Frame> next();
  bool broken() const { return broken_; }

 private:
  std::string buffer_;
  bool broken_ = false;
};

}  // namespace gp::sway
