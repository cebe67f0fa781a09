// The floor the window benchmarks compare against: a plain X client that
// redraws one region of a window with Cairo and puts it through MIT-SHM at a
// given rate, as cheaply as drawing that much can be done. Usage:
//   bench_cairo_shm_floor <width> <height> <region-width> <region-height> <fps> <seconds> [report [x y]]
// The display comes from DISPLAY. With a place (root pixels), the window asks
// the manager for it, so it covers no window the caller measures beside it;
// without one the manager places it as it likes. Only the drawing is the floor: connecting,
// making the window and the segment and a first frame (which loads the font)
// come before. With a report path, the client writes "ready" there when it
// starts drawing, and at the end "<cpu seconds> <wall seconds>" of its drawing
// alone; without one, the caller measures the whole process.
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

int main(int argc, char** argv) {
  if (argc != 7 && argc != 8 && argc != 10)
    return std::fprintf(stderr, "usage: %s w h rw rh fps seconds [report [x y]]\n", argv[0]), 2;
  const char* report = argc >= 8 ? argv[7] : nullptr;
  const bool placed = argc == 10;
  const int x = placed ? std::atoi(argv[8]) : 0, y = placed ? std::atoi(argv[9]) : 0;
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), rw = std::atoi(argv[3]), rh = std::atoi(argv[4]);
  const double fps = std::atof(argv[5]), seconds = std::atof(argv[6]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t win = xcb_generate_id(c);
  const uint32_t values[] = {screen->white_pixel};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, win, screen->root, int16_t(x), int16_t(y), uint16_t(w), uint16_t(h), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
  if (placed) {
    // WM_NORMAL_HINTS with a place the user asked for: the manager keeps it
    // there, in its frame, as it keeps the windows measured beside it.
    uint32_t hints[18] = {};
    hints[0] = 1u;  // USPosition
    hints[1] = uint32_t(x);
    hints[2] = uint32_t(y);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                        hints);
  }
  xcb_map_window(c, win);
  xcb_gcontext_t gc = xcb_generate_id(c);
  xcb_create_gc(c, gc, win, 0, nullptr);
  const size_t bytes = size_t(w) * size_t(h) * 4;
  const int shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  auto* data = static_cast<unsigned char*>(shmat(shmid, nullptr, 0));
  shmctl(shmid, IPC_RMID, nullptr);
  xcb_shm_seg_t seg = xcb_generate_id(c);
  xcb_shm_attach(c, seg, uint32_t(shmid), 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_t* cr = cairo_create(surface);
  const int rx = (w - rw) / 2, ry = (h - rh) / 2;
  // One frame of what a row at work draws: a plate, a few moving dots and a
  // line of text, put and read by the server, as a real client must wait.
  auto frameAt = [&](double t) {
    cairo_save(cr);
    cairo_rectangle(cr, rx, ry, rw, rh);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
    cairo_paint(cr);
    for (int i = 0; i < 3; ++i) {
      cairo_set_source_rgba(cr, 0.2, 0.5, 0.9, 0.5 + 0.5 * std::sin(t * 6 + i));
      cairo_arc(cr, rx + 12 + i * 10, ry + rh / 2.0, 3, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, rx + 50 - std::fmod(t * 20, 40), ry + rh / 2.0 + 4);
    cairo_set_font_size(cr, 13);
    cairo_show_text(cr, "Refactor the parser of the configuration files");
    cairo_restore(cr);
    cairo_surface_flush(surface);
    xcb_shm_put_image(c, win, gc, uint16_t(w), uint16_t(h), int16_t(rx), int16_t(ry), uint16_t(rw), uint16_t(rh),
                      int16_t(rx), int16_t(ry), screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, seg, 0);
    xcb_flush(c);
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
      const uint8_t type = e->response_type & 0x7f;
      const bool done = type == 0 || type == xcb_get_extension_data(c, &xcb_shm_id)->first_event;
      std::free(e);
      if (done) break;
    }
  };
  const auto cpuNow = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  frameAt(0);  // the font loaded, the segment attached: set-up, not drawing
  auto writeReport = [&](const char* text) {
    if (!report) return;
    if (FILE* f = std::fopen(report, "w")) {
      std::fputs(text, f);
      std::fclose(f);
    }
  };
  writeReport("ready\n");
  const double cpuStart = cpuNow();
  const auto start = std::chrono::steady_clock::now();
  for (int frame = 0;; ++frame) {
    const double t = frame / fps;
    if (t >= seconds) break;
    std::this_thread::sleep_until(start + std::chrono::duration<double>(t));
    frameAt(t);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char figures[64];
  std::snprintf(figures, sizeof figures, "%.6f %.6f\n", cpuNow() - cpuStart, wall);
  writeReport(figures);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  xcb_shm_detach(c, seg);
  shmdt(data);
  xcb_disconnect(c);
  return 0;
}
