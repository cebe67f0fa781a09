#pragma once
// A block of memory shared with the X server, so a frame reaches a window
// without going through the socket. The server reads it after the request;
// a frame waits until the server says it is done with the last one. Private.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace gp::x11 {

class XcbConnection;

class ShmImage {
 public:
  // None when the server cannot share memory with us (another host, or a
  // sandbox with its own IPC namespace).
  static std::unique_ptr<ShmImage> create(XcbConnection& x, size_t bytes);
  ~ShmImage();
  ShmImage(const ShmImage&) = delete;
  ShmImage& operator=(const ShmImage&) = delete;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  xcb_shm_seg_t segment() const { return seg_; }
  // Between a put and the server's completion event.
  bool busy = false;

 private:
  ShmImage() = default;
  xcb_connection_t* c_ = nullptr;
  xcb_shm_seg_t seg_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace gp::x11
