#pragma once
// A window server held in memory: screens, a pointer, and a stacking order
// of our windows and of other applications' windows that a test places.
// Stands in for the desktop where none is wanted (unit tests, tools).
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/WindowServer.h"

namespace gp {

class MemoryWindowServer final : public WindowServer {
 public:
  // One 1440 x 900 screen at 2x with a 24-point menu bar.
  explicit MemoryWindowServer(pid_t ownPid = 4242, std::string ownName = "Glimmerpod");

  // Set-up -------------------------------------------------------------------
  // Replaces the screens; the first is the primary one.
  void setScreens(std::vector<ScreenInfo> screens);
  void setSafeAreaInsets(uint32_t displayId, EdgeInsets insets);
  // Another application's window, in screen coordinates (y up); it goes to
  // the front of its layer. Returns its number.
  uint32_t addForeignWindow(pid_t pid, std::string ownerName, const Rect& frame, int layer = 0,
                            std::string title = {});
  void setFrontmostPid(std::optional<pid_t> pid) { frontmost_ = pid; }
  // Every window number, front to back, layers ignored: the raw order.
  std::vector<uint32_t> stackingOrder() const;

  // WindowServer -------------------------------------------------------------
  pid_t ownPid() const override { return ownPid_; }
  std::vector<ScreenInfo> screens() const override { return screens_; }
  EdgeInsets safeAreaInsets(uint32_t displayId) const override;
  ScreenPoint pointerLocation() const override { return pointer_; }
  void movePointer(ScreenPoint p) override { pointer_ = p; }
  std::vector<WindowInfo> windows() const override;
  Expected<uint32_t> createWindow(const ServerWindowState& state) override;
  void updateWindow(uint32_t number, const ServerWindowState& state) override;
  void destroyWindow(uint32_t number) override;
  void orderWindow(uint32_t number, ServerOrder place, uint32_t relativeTo) override;
  std::optional<pid_t> frontmostPid() const override { return frontmost_; }
  void activateOwnApplication() override;
  void deactivateOwnApplication() override;
  void raiseForeignWindow(uint32_t number) override;
  void windowNeedsDisplay(uint32_t number) override { ++displayRequests_[number]; }

  // How often a window asked to be drawn again: a real desktop draws the
  // whole window each time.
  int displayRequests(uint32_t number) const {
    auto it = displayRequests_.find(number);
    return it == displayRequests_.end() ? 0 : it->second;
  }
  void setWindowCursor(uint32_t number, CursorKind kind) override {
    cursors_[number] = kind;
    ++cursorRequests_;
  }
  // The pointer shape last asked for over the window, and how often any was.
  std::optional<CursorKind> windowCursor(uint32_t number) const {
    auto it = cursors_.find(number);
    return it == cursors_.end() ? std::nullopt : std::optional<CursorKind>(it->second);
  }
  int cursorRequests() const { return cursorRequests_; }

  // A window manager that runs the resizes of our windows' grips: each one
  // asked for is recorded (window number and edge) and the press is its.
  // Off at first: the windows follow their drags themselves.
  void setRunsResizes(bool on) { runsResizes_ = on; }
  bool beginUserResize(uint32_t number, ResizeEdge edge, ScreenPoint) override {
    if (!runsResizes_) return false;
    resizesBegun_.emplace_back(number, edge);
    return true;
  }
  const std::vector<std::pair<uint32_t, ResizeEdge>>& resizesBegun() const { return resizesBegun_; }

 private:
  struct Entry {
    WindowInfo info;
  };
  Entry* find(uint32_t number);
  double primaryHeight() const;

  pid_t ownPid_;
  std::string ownName_;
  std::vector<ScreenInfo> screens_;
  std::map<uint32_t, EdgeInsets> insets_;
  ScreenPoint pointer_{720, 450};
  std::vector<Entry> order_;  // front to back
  uint32_t nextNumber_ = 100;
  std::optional<pid_t> frontmost_;
  std::map<uint32_t, CursorKind> cursors_;
  int cursorRequests_ = 0;
  std::optional<pid_t> previousFront_;
  std::map<uint32_t, int> displayRequests_;
  bool runsResizes_ = false;
  std::vector<std::pair<uint32_t, ResizeEdge>> resizesBegun_;
};

}  // namespace gp
