// Putting our drawings on the X windows: the frame clock asks for a window's
// picture when it changed or animates; exposed windows get the last picture
// again without drawing anew.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcbext.h>

#include "platform/x11/AlphaShape.h"
#include "platform/x11/StatusItemPlate.h"
#include "platform/x11/xcb/WindowServerState.h"

namespace gp {

namespace {
// The X server exposes a region of more than 25 rectangles as the box
// around it; the pixels a cut lets go of go in requests of fewer, which
// stay fewer than that once the server has banded them.
constexpr size_t kWentRectsPerCut = 16;
}  // namespace

void X11WindowServer::windowNeedsDisplay(uint32_t number) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  w->wholeNeeded = true;
  // Out of sight it draws when it shows again.
  if (w->unseen()) return;
  impl_->frames.request(number);
}

void X11WindowServer::noteExposed(uint32_t number, const Rect& area, bool lastOfSeries) {
  Impl::Win* w = impl_->find(number);
  if (!w) return;
  const bool answered = std::any_of(w->recut.begin(), w->recut.end(),
                                    [&](const Rect& r) { return r.intersection(area) == area; });
  if (!answered) w->exposed = w->exposed ? w->exposed->united(area) : area;
  if (!lastOfSeries || !w->exposed) return;
  const Rect exposed = *w->exposed;
  w->exposed.reset();
  bool fits = !w->canvas.isEmpty() && static_cast<uint32_t>(w->canvas.width()) == w->px.width &&
              static_cast<uint32_t>(w->canvas.height()) == w->px.height;
  // A window cut to its pixels is exposed a little at each new cut: only
  // that part goes again, not the whole picture; while the server still
  // reads the last frame, it goes once that is done.
  if (!fits) {
    windowNeedsDisplay(number);
    return;
  }
  const Rect part = exposed.intersection(Rect::make(0, 0, w->canvas.width(), w->canvas.height()));
  if (impl_->present(*w, {part}))
    impl_->x.flush();
  else
    w->owed = w->owed ? w->owed->united(part) : part;
}

const Image* X11WindowServer::lastDrawn(uint32_t number) const {
  const Impl::Win* w = impl_->find(number);
  return w && !w->canvas.isEmpty() ? &w->canvas : nullptr;
}

uint64_t X11WindowServer::framesDrawn() const { return impl_->drawn; }

uint64_t X11WindowServer::pixelsPut() const { return impl_->pixelsPut; }

uint64_t X11WindowServer::rectanglesPut() const { return impl_->rectanglesPut; }

uint64_t X11WindowServer::framesRun() const { return impl_->frames.framesRun(); }

void X11WindowServer::drawPendingNow() {
  impl_->frames.drawNow();
  impl_->x.flush();
}

std::optional<double> X11WindowServer::drawWindow(uint32_t number, double t) {
  Impl::Win* w = impl_->find(number);
  if (!w) return std::nullopt;
  // The tray keeps its icon up to date whether or not it shows it now.
  if (w->state.role == ServerWindowRole::StatusItem) {
    if (statusSink_) statusSink_(number);
    if (inTray_) return std::nullopt;
  }
  if (!w->mapRequested || w->unseen() || !content_) return std::nullopt;
  // The server still reads the last frame (the canvas itself, where it is
  // shared): this one comes at the next.
  if (w->shm && w->shm->busy) return t;
  Image& canvas = w->canvas;
  // A status item on its own plate (no compositor) is laid on it again with every frame.
  bool whole = w->wholeNeeded || (w->state.role == ServerWindowRole::StatusItem && impl_->cutsToAlpha(*w));
  if (impl_->prepareCanvas(*w, scale_)) whole = true;
  auto drawWhole = [&] {
    std::fill_n(canvas.premultiplied(), size_t{w->px.width} * w->px.height, 0u);
    return content_(number, t, canvas, true);
  };
  // Frames that only carry animations on draw and put what they changed.
  w->wholeNeeded = false;
  std::optional<DrawnFrame> frame = whole ? drawWhole() : content_(number, t, canvas, false);
  // The tree changed while it was drawn (its pending layout ran): all of it.
  if (frame && !whole && w->wholeNeeded) {
    whole = true;
    frame = drawWhole();
  }
  w->wholeNeeded = false;
  if (!frame) {
    w->wholeNeeded = true;  // the canvas holds no picture of the window
    return std::nullopt;
  }
  const std::optional<double> next = frame->animating ? std::optional<double>(frame->nextAt) : std::nullopt;
  // The parts drawn anew, each put once; none: the whole canvas. Cut in
  // place: a frame takes no list of its own from the heap.
  std::vector<Rect> parts;
  if (!whole) {
    const Rect all = Rect::make(0, 0, canvas.width(), canvas.height());
    parts = std::move(frame->rects);
    for (Rect& r : parts) r = r.intersection(all);
    std::erase_if(parts, [](const Rect& r) { return r.isEmpty(); });
    if (parts.empty()) return next;
  }
  impl_->shapeToAlpha(*w, parts, !whole && frame->fadesOnly);
  impl_->present(*w, parts);
  ++impl_->drawn;
  // Sent with the frame's other windows (the frame clock's frame sink).
  return next;
}

void X11WindowServer::noteShmCompleted(uint32_t segment) {
  // Read by now, as the server answers in order: taken without a read.
  impl_->readCompositorAnswer();
  for (auto& [number, w] : impl_->wins) {
    if (!w.shm || w.shm->segment() != segment) continue;
    w.shm->busy = false;
    if (!w.owed) continue;
    const Rect owed = *w.owed;
    w.owed.reset();
    if (impl_->present(w, {owed})) impl_->x.flush();
  }
}

void X11WindowServer::Impl::readCompositorAnswer() {
  if (!compositorAsked) return;
  void* answer = nullptr;
  xcb_generic_error_t* error = nullptr;
  if (!xcb_poll_for_reply(x.c(), *compositorAsked, &answer, &error)) return;
  compositorAsked.reset();
  x11::Reply<xcb_get_selection_owner_reply_t> owner(static_cast<xcb_get_selection_owner_reply_t*>(answer));
  free(error);
  if (owner) compositor = owner->owner != XCB_NONE;
}

x11::WindowVisual X11WindowServer::Impl::visualFor(const ServerWindowState& state) {
  const bool kind = (state.style & (windowstyle::kNonactivatingPanel | windowstyle::kTitled)) != 0;
  if (kind && x.screenVisual() && (!x.hasAlphaVisual() || !compositing(/*fresh=*/true))) return *x.screenVisual();
  return x.visual();
}

bool X11WindowServer::Impl::compositing(bool fresh) {
  xcb_connection_t* c = x.c();
  const double now = clock.now();
  const double age = now - compositorCheckedAt;
  if (age < 1.0 && !fresh) return compositor;
  // Pictures put without shared memory bring no word back to read the
  // answer with: it is read here, a second on.
  readCompositorAnswer();
  if (compositorAsked && !fresh) return compositor;
  if (compositorAsked) xcb_discard_reply(c, *std::exchange(compositorAsked, std::nullopt));
  compositorCheckedAt = now;
  if (compositorSelection == XCB_NONE)
    compositorSelection = x.intern("_NET_WM_CM_S" + std::to_string(x.screenNumber()));
  const xcb_get_selection_owner_cookie_t ask = xcb_get_selection_owner(c, compositorSelection);
  if (age < 2.0 && !fresh) {
    // While frames keep coming it is asked again without waiting: the
    // question goes with the frame's picture and its answer comes back
    // before the server's word that it read the picture, where it is read
    // (noteShmCompleted) for the frames after. A wait would cost a wake-up
    // and a round trip every second of animation.
    compositorAsked = ask.sequence;
    return compositor;
  }
  // The first picture, or the first after a pause, needs the answer now:
  // cut to its pixels or not.
  x11::Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(c, ask, nullptr));
  x.scheduleDrain();
  compositor = owner && owner->owner != XCB_NONE;
  return compositor;
}

void X11WindowServer::Impl::shapeToAlpha(Win& w, const std::vector<Rect>& parts, bool fadesOnly) {
  if (!x.hasShape()) return;
  xcb_connection_t* c = x.c();
  // A titled window's frame has rounded corners, whatever its content says.
  const bool translucent =
      w.hints.passesClicks || !w.state.opaque || (w.state.style & windowstyle::kTitled) != 0;
  const bool cut = translucent && cutsToAlpha(w);
  if (cut && w.state.role == ServerWindowRole::StatusItem) {
    // The whole window was drawn: laid on its plate, and cut to it when the
    // plate changed.
    std::vector<PixelSpan> plate = layOnPlate(w.canvas);
    w.shown.clear();
    w.recut.clear();
    if (w.alphaShaped && plate == w.plate) return;
    std::vector<xcb_rectangle_t> rects;
    for (const PixelSpan& s : plate) rects.push_back({s.x, s.y, s.width, s.height});
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_SORTED, w.id, 0, 0,
                         static_cast<uint32_t>(rects.size()), rects.data());
    w.alphaShaped = true;
    w.plate = std::move(plate);
    return;
  }
  if (cut) {
    // Faint edges of a glow would show as dark pixels: only what shows well.
    // A window that takes clicks keeps its edges where they half show, and
    // its cut-away corners let clicks through, as they look.
    const uint8_t threshold = w.hints.passesClicks ? 64 : 128;
    const uint32_t limit = std::max<uint32_t>(threshold, 1);
    const int width = w.canvas.width(), height = w.canvas.height();
    const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
    const bool fresh = !w.alphaShaped || w.shown.size() != count;
    const bool partial = !parts.empty() && !fresh;
    std::vector<PixelSpan> areas;
    if (partial) {
      for (const Rect& r : parts) {
        const int left = std::clamp(int(std::floor(r.minX())), 0, width);
        const int top = std::clamp(int(std::floor(r.minY())), 0, height);
        const int right = std::clamp(int(std::ceil(r.maxX())), left, width);
        const int bottom = std::clamp(int(std::ceil(r.maxY())), top, height);
        if (right > left && bottom > top)
          areas.push_back({int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)});
      }
    } else {
      areas.push_back({0, 0, uint16_t(width), uint16_t(height)});
    }
    if (fresh) w.shown.assign(count, 0);
    w.recut.clear();
    w.alphaShaped = true;
    const uint32_t* pixels = w.canvas.premultiplied();
    auto rectsOf = [](const std::vector<PixelSpan>& spans) {
      std::vector<xcb_rectangle_t> rects;
      rects.reserve(spans.size());
      for (const PixelSpan& s : spans) rects.push_back({s.x, s.y, s.width, s.height});
      return rects;
    };
    if (partial) {
      // Only the pixels whose showing changed are cut out or added: the
      // server exposes just those, here and in the windows below.
      for (const PixelSpan& a : areas) {
        const ShownChange change =
            noteShownChange(pixels, w.shown.data(), width, height, a, uint8_t(limit), w.shownScratch, fadesOnly);
        if (change.empty()) continue;
        // The frame puts this part right after the cut: its exposures are answered.
        w.recut.push_back(Rect::make(a.x, a.y, a.width, a.height));
        // The server exposes the box around a region of more than a few
        // rectangles in the windows below, to be painted again whole: what
        // went is cut out a few rectangles at a time.
        const std::vector<xcb_rectangle_t> went = rectsOf(change.went);
        for (size_t k = 0; k < went.size(); k += kWentRectsPerCut) {
          const size_t n = std::min(kWentRectsPerCut, went.size() - k);
          xcb_shape_rectangles(c, XCB_SHAPE_SO_SUBTRACT, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_SORTED,
                               w.id, 0, 0, static_cast<uint32_t>(n), went.data() + k);
        }
        if (!change.came.empty()) {
          std::vector<xcb_rectangle_t> rects = rectsOf(change.came);
          xcb_shape_rectangles(c, XCB_SHAPE_SO_UNION, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_SORTED, w.id,
                               0, 0, static_cast<uint32_t>(rects.size()), rects.data());
        }
      }
      return;
    }
    // The whole window: cut anew when any of its shown pixels changed.
    const bool differs = noteShownPixels(pixels, w.shown.data(), count, uint8_t(limit));
    if (!differs && !fresh) return;
    std::vector<xcb_rectangle_t> rects = rectsOf(shownSpans(w.shown.data(), width, height, areas.front()));
    xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_SORTED, w.id, 0, 0,
                         static_cast<uint32_t>(rects.size()), rects.data());
  } else if (w.alphaShaped) {
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, w.id, 0, 0, XCB_NONE);
    w.alphaShaped = false;
    w.plate.clear();
    w.shown.clear();
    w.shownScratch = {};
    w.recut.clear();
  }
}

bool X11WindowServer::Impl::prepareCanvas(Win& w, double scale) {
  const auto width = static_cast<int>(w.px.width), height = static_cast<int>(w.px.height);
  // The segment is read as the server's pixels: shared only where its byte
  // order is ours.
  const bool share = !w.shmFailed && x.hasShm() && xcb_get_setup(x.c())->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  if (w.canvas.width() == width && w.canvas.height() == height && w.canvas.scale() == scale &&
      (w.shm != nullptr) == share)
    return false;
  w.canvas = Image();  // the old segment goes before a new one comes
  const size_t bytes = size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4;
  if (share && bytes > 0) {
    // A segment a little too large is kept (a window dragged smaller makes
    // none); its old pixels are cleared by the whole picture that follows.
    if (!w.shm || w.shm->size() < bytes || w.shm->size() > bytes + bytes / 2) {
      w.shm.reset();
      w.shm = x11::ShmImage::create(x, bytes);
    }
    if (w.shm) {
      auto* pixels = static_cast<uint32_t*>(static_cast<void*>(w.shm->data()));
      w.canvas = Image::over(std::shared_ptr<uint32_t>(w.shm, pixels), width, height, scale);
      return true;
    }
    w.shmFailed = true;
  }
  w.shm.reset();
  w.canvas = Image(width, height, scale);
  return true;
}

bool X11WindowServer::Impl::present(Win& w, const std::vector<Rect>& parts) {
  const Image& image = w.canvas;
  const auto width = static_cast<uint32_t>(image.width()), height = static_cast<uint32_t>(image.height());
  const Rect all = Rect::make(0, 0, width, height);
  // Kept between frames: a frame takes no list of its own from the heap.
  std::vector<Rect>& puts = putsScratch;
  puts.clear();
  if (parts.empty()) puts.push_back(all);
  for (const Rect& r : parts)
    if (Rect p = r.intersection(all); !p.isEmpty()) puts.push_back(p);
  if (puts.empty() || all.isEmpty()) return true;
  if (!w.shm) {
    for (const Rect& put : puts) {
      putStrips(w, image, put);
      pixelsPut += size_t(put.width()) * size_t(put.height());
      ++rectanglesPut;
    }
    return true;
  }
  if (w.shm->busy) return false;
  // The canvas is the segment: the server reads the parts where they were drawn.
  for (size_t i = 0; i < puts.size(); ++i) {
    const Rect& put = puts[i];
    const auto x0 = static_cast<uint32_t>(put.minX()), y0 = static_cast<uint32_t>(put.minY());
    const auto w0 = static_cast<uint32_t>(put.width()), h0 = static_cast<uint32_t>(put.height());
    // The last put tells when the server has read the segment.
    const uint8_t tell = i + 1 == puts.size() ? 1 : 0;
    xcb_shm_put_image(x.c(), w.id, w.gc, static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                      static_cast<uint16_t>(x0), static_cast<uint16_t>(y0), static_cast<uint16_t>(w0),
                      static_cast<uint16_t>(h0), static_cast<int16_t>(x0), static_cast<int16_t>(y0), w.depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, tell, w.shm->segment(), 0);
    pixelsPut += size_t{w0} * h0;
    ++rectanglesPut;
  }
  w.shm->busy = true;
  return true;
}

void X11WindowServer::Impl::putStrips(Win& w, const Image& image, const Rect& region) {
  xcb_connection_t* c = x.c();
  Rect r = region.intersection(Rect::make(0, 0, std::min<double>(image.width(), w.px.width),
                                          std::min<double>(image.height(), w.px.height)));
  if (r.isEmpty()) return;
  const auto x0 = static_cast<uint32_t>(r.minX()), y0 = static_cast<uint32_t>(r.minY());
  const auto width = static_cast<uint32_t>(r.width()), height = static_cast<uint32_t>(r.height());
  // Our pixels are premultiplied ARGB in this machine's byte order, which is
  // what a 32-bit ZPixmap holds when the server's order is ours.
  const bool swap = xcb_get_setup(c)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST;
  const uint32_t rowBytes = width * 4;
  const uint32_t rowsPerStrip = std::max<uint32_t>(1, (x.maxRequestBytes() - 64) / rowBytes);
  std::vector<uint32_t> strip;
  for (uint32_t y = 0; y < height; y += rowsPerStrip) {
    uint32_t rows = std::min(rowsPerStrip, height - y);
    strip.resize(size_t{rows} * width);
    for (uint32_t row = 0; row < rows; ++row)
      std::memcpy(&strip[size_t{row} * width], image.premultiplied() + size_t{y0 + y + row} * image.width() + x0,
                  rowBytes);
    if (swap)
      for (uint32_t& p : strip) p = __builtin_bswap32(p);
    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w.id, w.gc, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(rows), static_cast<int16_t>(x0), static_cast<int16_t>(y0 + y), 0, w.depth,
                  static_cast<uint32_t>(strip.size() * 4), reinterpret_cast<const uint8_t*>(strip.data()));
  }
}

}  // namespace gp
