#pragma once
// A ring around another application's window on an X11 display: a panel of
// ours that never takes the focus or a click (borderless, non-activating and
// ignoring the mouse, which the window server turns into an override-redirect
// 32-bit ARGB window with an empty input region), hosting whatever view it is
// given. It stays around the window's frame as the window list reports it,
// that window alone checked every `interval`, directly above that window in the stacking
// order (so windows in front of it cover the ring too), and turns invisible
// while the window is not on screen. It lets go when the window is gone.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/LoopHandle.h"
#include "platform/system/ScreenGeometry.h"

namespace gp {

class Application;
class Panel;
class View;
class WindowList;

class X11RingPanel {
 public:
  struct Options {
    double pad = 4;        // ring outside the window's frame, each side
    double margin = 24;    // panel beyond the ring, for glows and captions
    double interval = 0.2; // seconds between looks at the window list
  };

  // The application and the list must outlive the panel.
  X11RingPanel(Application& app, const WindowList& windows, Options options);
  X11RingPanel(Application& app, const WindowList& windows) : X11RingPanel(app, windows, Options{}) {}
  ~X11RingPanel();
  X11RingPanel(const X11RingPanel&) = delete;
  X11RingPanel& operator=(const X11RingPanel&) = delete;

  // Shows `content` (filling the panel) around window `number`; false, and
  // nothing shown, when the list has no such window.
  bool follow(std::uint32_t number, std::shared_ptr<View> content);
  void hide();
  bool isShown() const;
  std::uint32_t target() const { return target_; }
  // The ring's rectangle (the frame grown by the pad), in screen coordinates.
  std::optional<ScreenRect> ringRect() const { return ring_; }
  Panel* panel() const { return panel_.get(); }

 private:
  // Looks at the window once: moves, hides or shows the panel; false when
  // the window is gone.
  bool track();

  Application& app_;
  const WindowList& windows_;
  Options options_;
  std::unique_ptr<Panel> panel_;
  std::uint32_t target_ = 0;
  std::optional<ScreenRect> ring_;
  LoopHandle timer_;
};

}  // namespace gp
