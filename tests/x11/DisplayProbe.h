#pragma once
// The tests' own connection to the virtual display, acting as another
// client would: reads our windows' geometry, properties and pixels, and
// types and clicks through XTEST.
#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace gp::x11test {

class DisplayProbe {
 public:
  explicit DisplayProbe(const std::string& display);
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  bool ok() const { return c_ && !xcb_connection_has_error(c_); }
  xcb_connection_t* c() const { return c_; }
  xcb_window_t root() const { return root_; }
  xcb_atom_t atom(const std::string& name);

  struct Frame {
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    bool operator==(const Frame&) const = default;
  };
  // In root coordinates; none for a window that is gone.
  std::optional<Frame> frame(xcb_window_t w);
  bool viewable(xcb_window_t w);
  bool overrideRedirect(xcb_window_t w);
  std::vector<uint32_t> cardinals(xcb_window_t w, const std::string& property);
  std::string text(xcb_window_t w, const std::string& property);
  // One pixel of the window as the screen shows it (straight RGBA).
  Rgba8 pixel(xcb_window_t w, int x, int y);
  // A region of the screen as it shows (root pixels), opaque; none when it
  // cannot be read.
  std::optional<Image> capture(int x, int y, int width, int height);
  // The window's own contents, as it drew them (straight RGBA; a window
  // with an alpha channel keeps it, any other is opaque), whatever the
  // screen shows over or instead of it; none when they cannot be read.
  std::optional<Image> contents(xcb_window_t w);
  // The window's parent (the manager's frame for a managed window); none
  // for a window that is gone.
  std::optional<xcb_window_t> parent(xcb_window_t w);
  // The root's children, mapped or not, front first.
  std::vector<xcb_window_t> topLevels();
  // The windows at the top of the stack, front first.
  std::vector<xcb_window_t> viewableTopLevels();
  // The first window with this _NET_WM_NAME and window type
  // ("_NET_WM_WINDOW_TYPE_NORMAL" …) among `windows`; 0 when none.
  xcb_window_t findNamed(const std::vector<xcb_window_t>& windows, const std::string& name, const std::string& type);
  // The same among the application windows, mapped or not: the manager's
  // client list or, without a manager, the root's children.
  xcb_window_t findClient(const std::string& name, const std::string& type);

  void setRootText(const std::string& property, const std::string& value);
  void configure(xcb_window_t w, int x, int y, unsigned width, unsigned height);
  void sendDeleteRequest(xcb_window_t w);
  // Asks the manager to show and focus `w`, as a taskbar does on a click
  // on its entry (_NET_ACTIVE_WINDOW from a pager).
  void requestActive(xcb_window_t w);

  // Input as from the user, in root pixels.
  void moveTo(int x, int y);
  void click(int x, int y, int button = 1);
  // A button held down, and let go, where the pointer is (a drag between).
  void press(int button = 1);
  void release(int button = 1);
  void key(uint8_t xKeycode);
  // One key down, or up, alone: a person's order, one key at a time.
  void keyDown(uint8_t xKeycode);
  void keyUp(uint8_t xKeycode);
  // Presses the keys in order and lets go of them in reverse (a combination).
  void chord(const std::vector<uint8_t>& xKeycodes);
  void sync();

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
};

}  // namespace gp::x11test
