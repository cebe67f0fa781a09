#pragma once
// Idle time from a compositor that tells when the user has left the input
// alone for a while and when they come back (ext_idle_notifier_v1, or KWin's
// org_kde_kwin_idle, which sway offers too). We ask to hear after
// kThreshold: until then the reading is 0, afterwards it grows from the
// moment input stopped. Made and ended on the main thread; read from any.
#include <atomic>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/system/IdleTime.h"

struct wl_seat;

namespace gp::wayland {

class WaylandDisplay;

// What the notifications say, apart from the protocol: the sum of the
// transitions, read from any thread.
class IdleTransitions {
 public:
  explicit IdleTransitions(const MediaClock& clock, double threshold) : clock_(clock), threshold_(threshold) {}
  void idled() { idleSince_.store(clock_.now() - threshold_); }
  void resumed() { idleSince_.store(-1); }
  double secondsSinceLastInput() const {
    const double since = idleSince_.load();
    return since < 0 ? 0 : clock_.now() - since;
  }

 private:
  const MediaClock& clock_;
  double threshold_;
  std::atomic<double> idleSince_{-1};
};

class NotifiedIdleTime final : public IdleTime {
 public:
  static constexpr double kThreshold = 1.0;
  enum class Protocol { ExtIdleNotify, KdeIdle };

  // Over the first protocol of the two the compositor offers; none when it
  // offers neither, or no seat. The display's globals must be known.
  static std::shared_ptr<NotifiedIdleTime> start(std::shared_ptr<WaylandDisplay> display, const MediaClock& clock);
  ~NotifiedIdleTime() override;
  NotifiedIdleTime(const NotifiedIdleTime&) = delete;
  NotifiedIdleTime& operator=(const NotifiedIdleTime&) = delete;

  double secondsSinceLastInput() const override { return transitions_.secondsSinceLastInput(); }
  Protocol protocol() const { return protocol_; }
  const char* protocolName() const;

 private:
  NotifiedIdleTime(std::shared_ptr<WaylandDisplay> display, const MediaClock& clock, Protocol protocol)
      : display_(std::move(display)), transitions_(clock, kThreshold), protocol_(protocol) {}
  static void idled(void* data, void*) { static_cast<NotifiedIdleTime*>(data)->transitions_.idled(); }
  static void resumed(void* data, void*) { static_cast<NotifiedIdleTime*>(data)->transitions_.resumed(); }

  std::shared_ptr<WaylandDisplay> display_;  // kept until our objects on it are gone
  IdleTransitions transitions_;
  Protocol protocol_;
  wl_seat* seat_ = nullptr;
  void* manager_ = nullptr;       // the notifier
  void* notification_ = nullptr;  // our request to hear
};

}  // namespace gp::wayland
