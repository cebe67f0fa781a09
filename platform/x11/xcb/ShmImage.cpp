/*
 * Makes a System V shared memory segment and attaches it to both this process and the X server,
 * giving nothing unless both succeed.
 */
#include "platform/x11/xcb/ShmImage.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

std::unique_ptr<ShmImage> ShmImage::create(XcbConnection& x, size_t bytes) {
  if (!x.hasShm() || bytes == 0) return nullptr;
  int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* mem = shmat(id, nullptr, 0);
  if (mem == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return nullptr;
  }
  std::unique_ptr<ShmImage> img(new ShmImage());
  img->c_ = x.c();
  img->seg_ = xcb_generate_id(x.c());
  img->data_ = static_cast<uint8_t*>(mem);
  img->size_ = bytes;
  // Waits for the server's answer, so the segment is marked for removal only after the server has
  // tried to attach it.
  Reply<xcb_generic_error_t> error(xcb_request_check(x.c(), xcb_shm_attach_checked(x.c(), img->seg_, id, 0)));
  // Once both sides are attached the segment goes when both let go of it.
  shmctl(id, IPC_RMID, nullptr);
  x.scheduleDrain();
  if (error) {
    // The server holds no such segment, so the destructor must only unmap our side.
    img->seg_ = 0;
    return nullptr;
  }
  return img;
}

ShmImage::~ShmImage() {
  if (seg_) xcb_shm_detach(c_, seg_);
  if (data_) shmdt(data_);
}

}  // namespace gp::x11
