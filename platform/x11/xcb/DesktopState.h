#pragma once
// The inside of X11Desktop, shared by its source files. Private.
#include <map>
#include <memory>

#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/AnimationDamage.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/Presenter.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"
#include "platform/x11/xcb/ClipboardSelection.h"
#include "platform/x11/xcb/InputRouter.h"
#include "platform/x11/xcb/OutsidePresses.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp {

struct X11Desktop::Impl {
  Impl(MainLoop& mainLoop, const MediaClock& mediaClock) : loop(mainLoop), clock(mediaClock) {}

  void handle(const xcb_generic_event_t& e);
  void configured(const xcb_configure_notify_event_t& e);
  // One of our windows shown: its frame read again from the display.
  void mapped(xcb_window_t window);
  // A frame the display reports for one of our windows, as of `sequence`.
  void placed(xcb_window_t window, const PixelRect& frame, uint16_t sequence);
  void clientMessage(const xcb_client_message_event_t& e);
  void focusIn(const xcb_focus_in_event_t& e);
  void checkFocusLeft();
  // A press in another application's window or on the bare desktop.
  void pressedElsewhere(uint8_t button, double readAt);
  // A key typed into another application's window, while a global monitor
  // watches for keys.
  void typedElsewhere(uint8_t keycode, uint16_t state);

  MainLoop& loop;
  const MediaClock& clock;
  std::unique_ptr<x11::XcbConnection> x;
  std::unique_ptr<X11WindowServer> server;
  Application* app = nullptr;
  std::unique_ptr<Presenter> presenter;
  std::unique_ptr<x11::InputRouter> input;
  std::unique_ptr<x11::OutsidePresses> outside;
  // The display's clipboard, the application's while attached.
  std::shared_ptr<x11::ClipboardSelection> clipboard;
  Renderer renderer;  // one for every frame, so blurred shadows are kept
  // Per window by number: where its last picture's animations drew.
  std::map<uint32_t, AnimationDamage> damage;
  std::function<void()> onLost;
  bool focusCheckPosted = false;
  WeakPtrFactory<Impl> weak{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
