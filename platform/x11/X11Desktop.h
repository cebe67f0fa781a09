#pragma once
// Our application on an X11 display: the connection on the main loop (no
// thread of its own), the window server our windows live in, their drawing
// when they change or animate, and the display's input and window-manager
// events turned into what the UI floor expects (input through the
// presenter's routing, moves and resizes of titled windows, close requests,
// activation). Made before the Application (which takes the server), then
// attached to it; detached before the Application goes, and only then
// destroyed (the Application's windows close on its server). Main thread
// only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/MainLoop.h"
#include "platform/system/Screens.h"

namespace gp {

class Application;
class Presenter;
class X11WindowServer;

struct X11DesktopOptions {
  std::string display;  // empty: the DISPLAY variable
  std::string ownName = "Glimmerpod";
};

class X11Desktop {
 public:
  static Expected<std::unique_ptr<X11Desktop>> connect(MainLoop& loop, const MediaClock& clock,
                                                       X11DesktopOptions options = {});
  ~X11Desktop();
  X11Desktop(const X11Desktop&) = delete;
  X11Desktop& operator=(const X11Desktop&) = delete;

  X11WindowServer& server();
  // Pixels per point, from Xft.dpi.
  double scale() const;
  // Routes the display's events to the application's windows and draws
  // them. The application must have been made over server().
  void attach(Application& app);
  // Undoes attach(): nothing of the display reaches the application any
  // more, and nothing here refers to it, so it can go. The server stays.
  void detach();
  Application* application() const;
  // The presenter input goes through; none before attach().
  Presenter* presenter() const;
  // The screens and the pointer as the system floor's service: any thread,
  // read on the main thread (a queue waits for the hop there), so the
  // desktop must outlive the queues that read it.
  std::shared_ptr<Screens> screensService();
  // Handles what the display has sent so far: a message from another
  // process about the user's input (a tray's click) comes after the input
  // itself, whose presses are then known first.
  void readPending();
  // The server went away; the desktop does nothing more.
  void setOnConnectionLost(std::function<void()> fn);

 private:
  struct Impl;
  explicit X11Desktop(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
