#pragma once
// The window server on an X11 display (Xorg, or Xwayland on a Wayland
// desktop). Each of our windows is an X window: a 32-bit ARGB one where the
// server has the visual, its EWMH type and states chosen from its style and
// level, mapped while it is ordered in and not fully transparent. Screens
// come from RandR and the work area, the pointer from the server, the front
// application from the active window. Windows draw through a content source
// the desktop sets (FrameClock decides when); what the window manager does
// to a window and what the user types or clicks is reported to the
// listener. Main thread only.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/MainLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/WindowServer.h"
#include "platform/x11/X11Geometry.h"

namespace gp {

namespace x11 {
class XcbConnection;
}

class X11WindowServer final : public WindowServer {
 public:
  X11WindowServer(x11::XcbConnection& connection, MainLoop& loop, const MediaClock& clock, std::string ownName,
                  double scale);
  ~X11WindowServer() override;
  X11WindowServer(const X11WindowServer&) = delete;
  X11WindowServer& operator=(const X11WindowServer&) = delete;

  // ---- Set up by the desktop ----
  // Draws window `number` as it is at media time t on `canvas` (the
  // window's size in pixels at the display's scale). With `whole`, the
  // canvas comes cleared and gets the whole picture; else it holds the last
  // picture and only the parts its animations changed are drawn anew (the
  // window changed in nothing else since). None when it has no contents.
  struct DrawnFrame {
    bool animating = false;   // draw again, at `nextAt`
    double nextAt = 0;        // media time its animations next need a picture (at t or before: the next frame)
    std::vector<Rect> rects;  // the canvas pixels drawn anew (rows from the top), not overlapping
    // Drawn anew only because something faded (AnimationDamage::onlyFades):
    // a window cut to its pixels keeps its cut where they only dim.
    bool fadesOnly = false;
  };
  using ContentSource =
      std::function<std::optional<DrawnFrame>(uint32_t number, double t, Image& canvas, bool whole)>;
  void setContentSource(ContentSource source) { content_ = std::move(source); }
  // Status-item windows are shown by a tray instead of on the screen while
  // this is on; the sink hears whenever one draws, in the tray or not.
  void setStatusItemsInTray(bool inTray);
  bool statusItemsInTray() const { return inTray_; }
  using StatusItemSink = std::function<void(uint32_t number)>;
  void setStatusItemSink(StatusItemSink sink) { statusSink_ = std::move(sink); }
  // Told where a managed window of ours (X id) was asked to be, in pixels
  // from the root's corner, when it is mapped and whenever it moves: a
  // window manager that places X11 windows itself (sway) is then told too,
  // with whether the window belongs on every desktop.
  using PlacementSink = std::function<void(uint32_t xid, int x, int y, bool sticky)>;
  void setPlacementSink(PlacementSink sink) { placementSink_ = std::move(sink); }
  // Asked to give a managed window of ours (X id) the keyboard beside the
  // manager's own request, where the manager refuses ours (a compositor's
  // focus-stealing prevention under Xwayland) and the desktop has another
  // way in.
  using FocusSink = std::function<void(uint32_t xid)>;
  void setFocusSink(FocusSink sink) { focusSink_ = std::move(sink); }
  // Told of every window of ours (X id), those already made as it is set.
  using WindowMadeSink = std::function<void(uint32_t xid)>;
  void setWindowMadeSink(WindowMadeSink sink);
  // Told when a window of ours leaves the screen (ordered out or destroyed):
  // what is kept only to draw its next frames quickly can go.
  using HiddenSink = std::function<void(uint32_t number)>;
  void setHiddenSink(HiddenSink sink) { hiddenSink_ = std::move(sink); }
  // Told when the application lets go of what is kept for drawing.
  void setCachesSink(std::function<void()> sink) { cachesSink_ = std::move(sink); }
  // Told when our windows stop drawing for a while, and now and then while
  // they go on (FrameClock::setQuietSink).
  void setQuietSink(std::function<void(bool stopped)> sink);
  std::vector<uint32_t> statusItemWindows() const;
  // While set, moving the pointer only records where it is: the server
  // already put it there (input from the display is being delivered).
  void setDeliveringInput(bool on) { deliveringInput_ = on; }

  // ---- What the display reports (from the desktop's event handling) ----
  bool isOurs(uint32_t xWindow) const;
  // Whether a child of the root is one of our windows or the manager's
  // frame around one.
  bool holdsTopLevel(uint32_t xWindow) const;
  // The window's frame (root pixels) as the window manager left it, in an
  // event of that sequence number; true when it differs from what we asked.
  bool noteConfigured(uint32_t number, const PixelRect& frame, uint16_t sequence);
  // Whether the size just reported is the user's: the manager changed it
  // while another client held the pointer taken from over our windows (its
  // own drag or our grip's; a size it sent before letting go comes before
  // our word that it did) or a pointer button is down, and not in answer to
  // a request of ours.
  bool isUserResize(uint32_t number) const;
  // Another client took the pointer (a grab began while it was over one of
  // our windows), or it is ours again (the grab ended, or our windows got
  // input).
  void notePointerTakenElsewhere(bool taken) { pointerTakenElsewhere_ = taken; }
  void noteReparented(uint32_t number, uint32_t parent);
  // Whether the window sits in a manager's frame, as the events read so far
  // say: its real ConfigureNotify events are then relative to that frame.
  bool isReparented(uint32_t number) const;
  // One rectangle (window pixels) of an exposure series; the last one of
  // the series puts the last picture back on all of them.
  void noteExposed(uint32_t number, const Rect& area, bool lastOfSeries);
  // True when the manager showed a window of ours again that it had as an
  // icon (minimised): the window is told it is back.
  bool noteMapped(uint32_t number, bool mapped);
  // A child of the root was mapped, unmapped, moved or restacked: which of
  // our windows others cover wholly is checked again (once per turn).
  void noteStackingChanged();
  // One of our own windows that covers nothing moved or changed size in its
  // place in the stack (a toast sliding in): what covers it is weighed again
  // from the last look at the root's children, with nothing asked of the
  // server. False when the change is not that, for noteStackingChanged.
  bool noteOwnMove(uint32_t window, uint32_t aboveSibling, const PixelRect& frame);
  // Its _NET_WM_STATE changed (read anew: hidden or not).
  void noteWindowStates(uint32_t number);
  // A property of one of our windows changed or went: its _NET_WM_STATE, or
  // the WM_STATE by which a manager says it let go of a window we unmapped.
  void noteProperty(uint32_t number, uint32_t atom, bool deleted);
  // Whether nobody can see the window now (covered, hidden or parked by the
  // manager): it asks for no frames until it shows again.
  bool isUnseen(uint32_t number) const;
  // The server is done reading a frame we shared with it.
  void noteShmCompleted(uint32_t segment);
  // RandR or the work area changed.
  void invalidateScreens();
  const X11Geometry& geometry() const;
  double scale() const { return scale_; }
  // The window's frame in root pixels, as last configured.
  std::optional<PixelRect> pixelFrame(uint32_t number) const;
  bool isMapped(uint32_t number) const;
  bool isOverrideRedirect(uint32_t number) const;
  // The picture last put on the window (for expose and tests).
  const Image* lastDrawn(uint32_t number) const;
  uint64_t framesDrawn() const;
  // Frames the frame clock ran, whether or not they drew anything: none
  // while no window changes or animates where it shows.
  uint64_t framesRun() const;
  // Pixels put on our windows so far (a whole window per frame, or only
  // what its animations changed).
  uint64_t pixelsPut() const;
  // The rectangles those pixels went in, one put request each.
  uint64_t rectanglesPut() const;
  // The pointer shape last set on the window, and how many times any
  // window's shape was sent to the server.
  std::optional<CursorKind> windowCursor(uint32_t number) const;
  uint64_t cursorRequests() const;
  // How many times the root's children were asked for, to see what covers
  // our windows.
  uint64_t coverChecks() const;
  // Draws every pending window now, outside the frame rhythm.
  void drawPendingNow();

  // ---- WindowServer ----
  pid_t ownPid() const override;
  std::vector<ScreenInfo> screens() const override;
  ScreenPoint pointerLocation() const override;
  void movePointer(ScreenPoint p) override;
  std::vector<WindowInfo> windows() const override;
  Expected<uint32_t> createWindow(const ServerWindowState& state) override;
  void updateWindow(uint32_t number, const ServerWindowState& state) override;
  void destroyWindow(uint32_t number) override;
  void windowNeedsDisplay(uint32_t number) override;
  // Frames still to draw keep the pictures they use until drawing stops
  // (setQuietSink's sink hears of it after they went).
  bool forgetDrawingCaches() override;
  void setWindowCursor(uint32_t number, CursorKind kind) override;
  void orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) override;
  std::optional<pid_t> frontmostPid() const override;
  void activateOwnApplication() override;
  void deactivateOwnApplication() override;
  void keyWindowDidChange(uint32_t number) override;
  void raiseForeignWindow(uint32_t number) override;
  // Through the manager's _NET_WM_MOVERESIZE, where it says it has that.
  bool beginUserResize(uint32_t number, ResizeEdge edge, ScreenPoint pressedAt) override;

  // Which of our windows takes the keyboard focus when we activate
  // (the key window); none: the frontmost one that can.
  void setFocusTarget(std::function<uint32_t()> target) { focusTarget_ = std::move(target); }
  // Whether our application is active. A window mapped while it is not
  // comes to the front without the focus, which the manager would otherwise
  // give it (and with it, activate the application).
  void setApplicationActive(std::function<bool()> active) { applicationActive_ = std::move(active); }
  // The picture each new window carries as its icon (_NET_WM_ICON), asked
  // for as the window is made; none: no icon.
  using IconSource = std::function<std::shared_ptr<const Image>()>;
  void setIconSource(IconSource source) { iconSource_ = std::move(source); }

 private:
  // The media time the window wants its next picture at, while it animates.
  std::optional<double> drawWindow(uint32_t number, double t);
  // Maps the window with the states and hints a manager reads as it does.
  void mapNow(uint32_t number);
  // Unmaps it; one a manager took on is withdrawn as ICCCM asks, and a map
  // asked for before the manager let go of it waits until it has (withdrawn).
  void withdraw(uint32_t number);
  void withdrawn(uint32_t number);
  // Stops or starts the window's frames as it went out of sight or came back.
  void seenChanged(uint32_t number, bool wasUnseen);
  void checkCovered();
  // Which of our windows the root's children, as last seen, cover wholly;
  // weighCover for one of them.
  void weighCovers();
  void weighCover(uint32_t number);
  // The icon's cardinals, made again only when the source gives another picture.
  const std::vector<uint32_t>& iconData();
  // Gives one of our windows the keyboard focus (none: only notes who had it).
  void focus(uint32_t number);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  double scale_ = 1;
  bool inTray_ = false;
  bool deliveringInput_ = false;
  bool pointerTakenElsewhere_ = false;
  ContentSource content_;
  StatusItemSink statusSink_;
  PlacementSink placementSink_;
  FocusSink focusSink_;
  HiddenSink hiddenSink_;
  std::function<void()> cachesSink_;
  bool forgetWhenQuiet_ = false;
  WindowMadeSink madeSink_;
  std::function<uint32_t()> focusTarget_;
  std::function<bool()> applicationActive_;
  IconSource iconSource_;
  std::shared_ptr<const Image> iconImage_;
  std::vector<uint32_t> iconData_;
};

}  // namespace gp
