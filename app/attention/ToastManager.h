#pragma once
// The toasts: small floating cards in the top-right corner of the main
// screen, stacked downwards from it (the oldest on top), sliding in from the
// right edge and out again. A waiting toast stays until its session moves on;
// any other leaves by itself after 8 seconds. Going to look at a waiting
// session turns its toast "checking"; a session that moves on turns its toast
// "done" for a moment before it leaves. Without a screen the toasts sit at
// the origin and are not restacked. The program makes one; main thread only.
//
// The stack is bounded: at most kMaxShown toasts have a window; later ones
// wait in order (at most kMaxHeld, the oldest let go past that), counted by
// one "+N more" card under the stack, and each takes a place when one frees.
// A thousand sessions waiting at once cost a handful of windows, not a
// thousand.
#include <sys/types.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/attention/AttentionToasts.h"
#include "app/attention/Toast.h"
#include "app/attention/ToastTileRing.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class Application;
class SystemLog;
class WidgetContext;

class ToastManager final : public AttentionToasts {
 public:
  static constexpr double kLifetime = 8;         // a passing toast's stay
  static constexpr double kResolveDelay = 0.95;  // "done" shows that long before leaving
  static constexpr double kSlideIn = 0.3;
  static constexpr double kSlideOut = 0.24;
  static constexpr double kRestack = 0.25;
  static constexpr double kCloseFade = 0.25;
  // After a toast leaves, the free memory it leaves behind is given back once
  // this long after (at most once per that time while toasts come and go).
  static constexpr double kGiveBackDelay = 5;
  // Toasts with a window at once, and requests held beyond them.
  static constexpr std::size_t kMaxShown = 8;
  static constexpr std::size_t kMaxHeld = 1024;

  // kill(pid, 0): 0 when the process exists, else the error number.
  using ProcessProbe = std::function<int(pid_t)>;

  struct Parts {
    Application& app;
    WidgetContext& widgets;
    TileRingMaker ringMaker;  // none: tiles without a ring
    ProcessProbe probe;       // none: the real probe
    SystemLog* log = nullptr;  // "GP toast:" lines for a person watching; none: silent
    // Returns the heap's free pages to the system. Each toast builds a window,
    // a card and their layers; freed, they leave holes the allocator keeps,
    // so a stream of toasts made the process grow for as long as it ran.
    // None: nothing is given back.
    std::function<void()> giveBackMemory = {};
  };
  // The application and the widgets' context must outlive the manager.
  explicit ToastManager(Parts parts);
  ~ToastManager() override;
  ToastManager(const ToastManager&) = delete;
  ToastManager& operator=(const ToastManager&) = delete;

  void show(const ToastRequest& request, std::function<void()> onClick) override;
  void check(const std::string& path) override;
  void uncheck(const std::string& path) override;
  void resolve(const std::string& path) override;
  void forceDismiss(const std::string& path) override;
  void dismissForShell(std::int32_t shellPid) override;
  void retain() override;
  // Removes a toast unless it is resolving.
  void dismiss(const std::string& path);
  // Plays every tile ring again (after a highlight setting changed).
  void refreshHighlights();

  // The toasts on screen, oldest first: the index is the slot.
  const std::vector<std::shared_ptr<Toast>>& toasts() const { return toasts_; }
  // The paths of the requests waiting for a place, oldest first.
  std::vector<std::string> heldPaths() const;
  // The "+N more" card under the stack; none while nothing is held.
  const std::shared_ptr<Toast>& summary() const { return summary_; }

 private:
  struct Held {
    ToastRequest request;
    std::function<void()> onClick;
  };
  std::shared_ptr<Toast> find(const std::string& path) const;
  // Makes the toast's window and slides it in.
  void showNow(const ToastRequest& request, std::function<void()> onClick);
  // Drops held requests that `drop` picks; true when any went.
  bool dropHeld(const std::function<bool(const Held&)>& drop);
  // Gives freed places to held requests, then brings the summary up to date.
  void promoteHeld();
  void updateSummary();
  std::shared_ptr<Panel> makePanel() const;
  void dismissToast(const std::shared_ptr<Toast>& toast);
  void remove(const std::shared_ptr<Toast>& toast);
  void showStatus(Toast& toast, SessionStatus status);
  // Moves every toast to its slot; nothing without a screen.
  void restack();
  // The main screen's visible frame, less what stands in the toasts' corner.
  std::optional<Rect> visibleFrame() const;
  void giveBackMemorySoon();
  // Runs `fn` after `seconds` while the manager and the toast exist.
  void later(double seconds, const std::shared_ptr<Toast>& toast, std::function<void(ToastManager&, const std::shared_ptr<Toast>&)> fn);

  Parts p_;
  std::vector<std::shared_ptr<Toast>> toasts_;
  std::vector<std::shared_ptr<Panel>> leaving_;  // sliding out
  std::deque<Held> held_;
  std::shared_ptr<Toast> summary_;
  std::size_t summaryCount_ = 0;  // what the summary card says
  bool giveBackPending_ = false;
  WeakPtrFactory<ToastManager> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
