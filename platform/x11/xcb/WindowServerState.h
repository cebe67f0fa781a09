#pragma once
// The inside of X11WindowServer, shared by its source files: one record per
// X window of ours, the stacking order we asked for, the screens read last
// and the frame clock. Private to this floor.
#include <xcb/xcb.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/WeakPtr.h"
#include "platform/x11/AlphaShape.h"
#include "platform/x11/FrameClock.h"
#include "platform/x11/X11ScreenLayout.h"
#include "platform/x11/X11WindowHints.h"
#include "platform/x11/X11WindowServer.h"
#include "platform/x11/xcb/ShmImage.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp {

struct X11WindowServer::Impl {
  struct Win {
    xcb_window_t id = 0;
    xcb_gcontext_t gc = 0;
    uint8_t depth = 32;  // 32: it has an alpha channel a compositing manager reads
    ServerWindowState state;
    X11WindowHints hints;
    bool hintsApplied = false;
    bool mapRequested = false;
    // Asked to go iconic (minimised through the manager): still mapped as
    // far as we are concerned, the manager shows it again on a restore.
    bool iconic = false;
    bool viewable = false;  // the server mapped it (MapNotify)
    // A window a manager takes on (not override-redirect) was mapped: the
    // manager may hold it until it lets go (its WM_STATE goes).
    bool managed = false;
    // Unmapped by us while the manager still held it. The manager lets go in
    // its own time and clears the window's EWMH states and desktop as it
    // does: a map sent before that would find the states written for it
    // wiped. A map asked for meanwhile waits (`mapHeld`); `withdrawal`
    // counts the withdrawals, so a time limit set for one lets later ones be.
    bool withdrawing = false;
    bool mapHeld = false;
    uint32_t withdrawal = 0;
    PixelRect px;           // the frame last asked for or reported
    uint16_t configureSeq = 0;  // the request that asked for it (low bits)
    // Frames we asked for whose reports may still come, oldest first.
    std::vector<PixelRect> asked;
    // Our latest request has had no report yet: the manager's next frame
    // that differs from it is its answer (a size it held us to), not the user's.
    bool answerPending = false;
    bool lastReportAnswered = false;  // the last frame reported was that answer
    xcb_window_t parent = 0;
    // The picture on the window now, drawn again each frame: over the
    // memory shared with the server (`shm`) where it has that, so a frame
    // is drawn where the server reads it.
    Image canvas;
    std::shared_ptr<x11::ShmImage> shm;
    bool shmFailed = false;
    bool alphaShaped = false;  // cut to its visible pixels (no compositor)
    std::vector<uint8_t> shown;  // while cut: per canvas pixel, whether the cut keeps it
    std::vector<uint8_t> shownScratch;  // working room for what a frame changed of the cut
    std::vector<PixelSpan> plate;  // a status item's plate, while cut to it
    // The parts the last frame cut anew and then put: the exposures the new
    // cut causes there are already answered.
    std::vector<Rect> recut;
    std::optional<Rect> exposed;  // the exposure series read so far
    std::optional<Rect> owed;     // exposed while the server read a frame: put when it is done
    bool wholeNeeded = true;   // changed since the last picture (not only animated)
    std::optional<CursorKind> cursor;  // as last sent; none: the parent's
    // Why nobody sees it now: other windows cover all of it, the manager
    // marked it hidden, or the manager unmapped it while we keep it mapped.
    bool covered = false;
    bool minimised = false;
    bool parked = false;
    bool unseen() const { return covered || minimised || parked; }
  };

  Impl(x11::XcbConnection& connection, MainLoop& mainLoop, const MediaClock& mediaClock, FrameClock::Draw draw)
      : x(connection), loop(mainLoop), clock(mediaClock), frames(mainLoop, mediaClock, std::move(draw)) {}

  Win* find(uint32_t number) {
    auto it = wins.find(number);
    return it == wins.end() ? nullptr : &it->second;
  }
  const X11ScreenLayout& layout(double scale);
  // Writes type, states, protocol and size hints, opacity and input shape.
  void applyHints(Win& w, const X11WindowHints& hints);
  void setStates(Win& w, const X11WindowHints& hints);
  // The states and the desktop a manager reads as it maps the window: written
  // before every map, since a manager drops them when the window is unmapped.
  void writeMapStates(Win& w);
  void applyOpacity(Win& w);
  void writeSizeHints(Win& w);
  // Whether the manager may give the window the focus when it maps it.
  void writeFocusOnMap(Win& w, bool focus);
  void setTitle(Win& w, const std::string& title);
  // The root's child that holds another client's window (its manager's
  // frame, or itself); XCB_NONE when the window is gone.
  xcb_window_t topLevelOf(xcb_window_t window);
  // Makes the window's canvas again when its size or scale changed, over a
  // segment shared with the server where it has that (a segment kept from a
  // size a little larger), else in our own memory; true when it did (it
  // then holds no picture). Only while the server reads no segment of it.
  bool prepareCanvas(Win& w, double scale);
  // Puts the window's canvas on it: through shared memory where the server
  // has it, else in strips through the socket. False while the server still
  // reads the last frame.
  // `parts` (canvas pixels, not overlapping) limit what is put to what
  // changed, each once; none: the whole canvas.
  bool present(Win& w, const std::vector<Rect>& parts = {});
  void putStrips(Win& w, const Image& image, const Rect& region);
  // Without a compositing manager a translucent window is cut to the
  // pixels it shows, so its clear parts do not cover what lies below in
  // black; `parts` (canvas pixels; none: all of it) are what a frame
  // redrew. The shape is sent only where what shows changed: a new cut
  // makes the server expose the window, so a frame whose outline stays
  // costs no cut and no exposure.
  // `fadesOnly`: the frame changed only how strongly its pixels show
  // (noteShownChange's rule for a breathing glow).
  void shapeToAlpha(Win& w, const std::vector<Rect>& parts, bool fadesOnly = false);
  // Whether a compositing manager runs (asked at most once a second;
  // `fresh`: asked now, waiting for the answer).
  bool compositing(bool fresh = false);
  // What a window of that kind is made with. A panel or a titled window
  // made while no compositing manager runs takes the screen's own visual:
  // the server shows a deeper window on a 24-bit screen by copying its
  // pixels as they are, so they look the same, but it would keep a second
  // copy of the window and copy each frame's pixels across. Should a manager
  // start later, such a window stays cut to what it shows: a panel comes and
  // goes with what it shows, and a titled window is opaque but for its
  // rounded corners. Any other window keeps the alpha channel, so a manager
  // that starts later finds it translucent.
  x11::WindowVisual visualFor(const ServerWindowState& state);
  // Whether the window is cut to the pixels it shows: no compositing
  // manager reads its alpha (none runs, or it has none).
  bool cutsToAlpha(const Win& w) { return w.depth != 32 || !compositing(); }
  // Takes the answer to the last question about it, once it came.
  void readCompositorAnswer();

  x11::XcbConnection& x;
  MainLoop& loop;
  const MediaClock& clock;
  std::string ownName;
  std::map<uint32_t, Win> wins;
  std::vector<uint32_t> order;  // front to back, as asked
  std::optional<X11ScreenLayout> screens;
  FrameClock frames;
  uint64_t drawn = 0;
  uint64_t pixelsPut = 0;
  uint64_t rectanglesPut = 0;
  std::vector<Rect> putsScratch;  // the rectangles present() puts, reused
  uint64_t cursorRequests = 0;
  xcb_window_t previousActive = 0;  // in front before we activated
  uint32_t focusWhenMapped = 0;    // asked for before the manager mapped it
  xcb_atom_t wmState = XCB_NONE;  // WM_STATE, asked for at the first withdrawal
  xcb_atom_t compositorSelection = XCB_NONE;
  bool compositor = false;
  double compositorCheckedAt = -1e9;
  std::optional<unsigned> compositorAsked;  // the question whose answer has not been read yet
  bool coverCheckPending = false;
  // The root's children, bottom to top, as the last cover check found them.
  struct RootChild {
    xcb_window_t id = XCB_NONE;
    PixelRect frame;
    bool covers = false;  // shown, opaque and not cut to a shape
  };
  std::vector<RootChild> rootChildren;
  uint64_t coverChecks = 0;
  WeakPtrFactory<Impl> weak{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
