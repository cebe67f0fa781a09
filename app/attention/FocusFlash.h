#pragma once
// The 0.3 s check of the focused editor terminal: when the active-terminal
// token changed, the home application is looked at again, the row of that
// terminal's session is pinned in the visible lists and, as the highlight
// settings allow, the ring flashes around the pane the user clicked into.
// The reactions that wait for the next publish (toasts, "checking",
// acknowledgement) are CheckingFlow's. Main thread only.
#include <functional>
#include <string>

namespace gp {

class AppSettings;
class PublishedSessions;
class RingFlashes;
class ShellServices;
class Workspace;

class FocusFlash {
 public:
  struct Parts {
    const PublishedSessions& sessions;
    ShellServices& shell;
    RingFlashes& ring;
    const Workspace& workspace;  // the running editors
    const AppSettings& settings;
    std::string dataDir;  // holds the active-terminal token
    std::function<void()> trackHome;
  };
  // Every reference must outlive the flash.
  explicit FocusFlash(Parts parts) : p_(std::move(parts)) {}

  // Start-up: the token the first check compares with.
  void noteLaunchToken(const std::string& token) { lastFlashToken_ = token; }
  void check();

  const std::string& lastFlashToken() const { return lastFlashToken_; }

 private:
  Parts p_;
  std::string lastFlashToken_;
};

}  // namespace gp
