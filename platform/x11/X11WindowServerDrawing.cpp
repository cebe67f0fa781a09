// Putting our drawings on the X windows: the frame clock asks for a window's
// picture when it changed or animates; exposed windows get the last picture
// again without drawing anew.
#include <cstring>
#include <vector>

#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

void X11WindowServer::windowNeedsDisplay(uint32_t number) {
  if (impl_->find(number)) impl_->frames.request(number);
}

void X11WindowServer::noteExposed(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  if (!w->last.isEmpty() && static_cast<uint32_t>(w->last.width()) >= w->px.width &&
      static_cast<uint32_t>(w->last.height()) >= w->px.height) {
    impl_->putImage(*w, w->last);
    impl_->x.flush();
  } else {
    windowNeedsDisplay(number);
  }
}

const Image* X11WindowServer::lastDrawn(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w && !w->last.isEmpty() ? &w->last : nullptr;
}

uint64_t X11WindowServer::framesDrawn() const { return impl_->drawn; }

void X11WindowServer::drawPendingNow() {
  impl_->frames.drawNow();
  impl_->x.flush();
}

bool X11WindowServer::drawWindow(uint32_t number, double t) {
  Impl::Win* w = impl_->find(number);
  if (!w) return false;
  // The tray keeps its icon up to date whether or not it shows it now.
  if (w->state.role == ServerWindowRole::StatusItem) {
    if (statusSink_) statusSink_(number);
    if (inTray_) return false;
  }
  if (!w->mapRequested || !content_) return false;
  std::optional<WindowFrame> frame = content_(number, t, scale_);
  if (!frame) return false;
  impl_->putImage(*w, frame->image);
  w->last = std::move(frame->image);
  ++impl_->drawn;
  impl_->x.flush();
  return frame->animating;
}

void X11WindowServer::Impl::putImage(Win& w, const Image& image) {
  xcb_connection_t* c = x.c();
  uint32_t width = std::min<uint32_t>(static_cast<uint32_t>(image.width()), w.px.width);
  uint32_t height = std::min<uint32_t>(static_cast<uint32_t>(image.height()), w.px.height);
  if (!width || !height) return;
  // Our pixels are premultiplied ARGB in this machine's byte order, which is
  // what a 32-bit ZPixmap holds when the server's order is ours.
  const bool swap = xcb_get_setup(c)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST;
  const uint32_t rowBytes = width * 4;
  const uint32_t rowsPerStrip = std::max<uint32_t>(1, (x.maxRequestBytes() - 64) / rowBytes);
  std::vector<uint32_t> strip;
  for (uint32_t y = 0; y < height; y += rowsPerStrip) {
    uint32_t rows = std::min(rowsPerStrip, height - y);
    strip.resize(size_t{rows} * width);
    for (uint32_t r = 0; r < rows; ++r)
      std::memcpy(&strip[size_t{r} * width], image.premultiplied() + size_t{y + r} * image.width(), rowBytes);
    if (swap)
      for (uint32_t& p : strip) p = __builtin_bswap32(p);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w.id, w.gc, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, x.depth(),
                  static_cast<uint32_t>(strip.size() * 4), reinterpret_cast<const uint8_t*>(strip.data()));
  }
}

}  // namespace gp
