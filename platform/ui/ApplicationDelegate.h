#pragma once
// What the application object tells the program's own controller, and the
// questions it asks it. Every hook has a default.
namespace gp {

class Application;

class ApplicationDelegate {
 public:
  virtual ~ApplicationDelegate() = default;

  virtual void applicationWillFinishLaunching(Application&) {}
  virtual void applicationDidFinishLaunching(Application&) {}
  // Asked by terminate(); false cancels it.
  virtual bool applicationShouldTerminate(Application&) { return true; }
  virtual void applicationWillTerminate(Application&) {}
  // Asked after the user closed a window and no titled window is visible.
  virtual bool applicationShouldTerminateAfterLastWindowClosed(Application&) { return false; }
  virtual void applicationDidBecomeActive(Application&) {}
  virtual void applicationDidResignActive(Application&) {}
  // The user opened the application again while it runs.
  virtual bool applicationShouldHandleReopen(Application&, bool /*hasVisibleWindows*/) { return true; }
  virtual void applicationDidChangeAppearance(Application&) {}
};

}  // namespace gp
