/*
 * Packs outgoing frames and cuts a received byte stream back into frames. Bytes given to feed
 * collect in one buffer, and next takes at most one frame off its front, so a caller repeats next
 * until it returns none.
 */
#include "platform/wayland/sway/SwayIpcFrames.h"

#include <cstring>

namespace gp::sway {

std::string encodeFrame(std::uint32_t type, std::string_view payload) {
  std::string out(kMagic);
  const auto length = static_cast<std::uint32_t>(payload.size());
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out.append(reinterpret_cast<const char*>(&type), sizeof type);
  out.append(payload);
  return out;
}

std::optional<Frame> FrameReader::next() {
  if (broken_ || buffer_.size() < kHeaderSize) return std::nullopt;
  if (std::string_view(buffer_).substr(0, kMagic.size()) != kMagic) {
    broken_ = true;
    return std::nullopt;
  }
  std::uint32_t length = 0;
  Frame frame;
  std::memcpy(&length, buffer_.data() + kMagic.size(), sizeof length);
  std::memcpy(&frame.type, buffer_.data() + kMagic.size() + 4, sizeof frame.type);
  // Tested before waiting for the payload, so an absurd length ends the stream instead of
  // buffering towards it.
  if (length > kMaxPayload) {
    broken_ = true;
    return std::nullopt;
  }
  // Nothing has been erased yet, so the header is simply read again next time. A 5-byte payload
  // needs 14 + 5 = 19 bytes.
  if (buffer_.size() < kHeaderSize + length) return std::nullopt;
  frame.payload = buffer_.substr(kHeaderSize, length);
  buffer_.erase(0, kHeaderSize + length);
  return frame;
}

}  // namespace gp::sway
