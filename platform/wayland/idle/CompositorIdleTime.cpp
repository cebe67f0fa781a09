/*
 * Passes idle readings on from whichever source choose() settles on. The Wayland protocols are
 * tried once the display's globals are known, and the bus when they yield nothing or there is no
 * display. settle() stores the outcome under the same mutex the reading methods take.
 */
#include "platform/wayland/idle/CompositorIdleTime.h"

#include "platform/foundation/MainLoop.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/idle/MutterIdleTime.h"
#include "platform/wayland/idle/NotifiedIdleTime.h"

namespace gp::wayland {

std::shared_ptr<CompositorIdleTime> CompositorIdleTime::choose(Parts parts,
                                                               std::function<void(const std::string&)> decided) {
  std::shared_ptr<CompositorIdleTime> self(new CompositorIdleTime());
  // Held weakly, so the object may go before the choice is made: settle() is then skipped, but
  // decided still runs.
  std::weak_ptr<CompositorIdleTime> weak = self;
  auto overTheBus = [weak, parts, decided] {
    if (!parts.bus) {
      if (auto s = weak.lock()) s->settle(nullptr);
      decided("");
      return;
    }
    MutterIdleTime::probe(parts.loop, parts.bus, parts.clock, [weak, decided](std::shared_ptr<MutterIdleTime> mutter) {
      if (auto s = weak.lock()) s->settle(mutter);
      decided(mutter ? MutterIdleMonitor::kService : "");
    });
  };
  if (!parts.display) {
    parts.loop.async(overTheBus);
    return self;
  }
  parts.display->onGlobalsKnown([weak, parts, overTheBus, decided] {
    auto notified = NotifiedIdleTime::start(parts.display, parts.clock);
    if (!notified) {
      overTheBus();
      return;
    }
    if (auto s = weak.lock()) s->settle(notified);
    decided(notified->protocolName());
  });
  return self;
}

void CompositorIdleTime::settle(std::shared_ptr<IdleTime> source) {
  std::lock_guard lock(mutex_);
  source_ = std::move(source);
  decided_ = true;
}

double CompositorIdleTime::secondsSinceLastInput() const {
  std::lock_guard lock(mutex_);
  return source_ ? source_->secondsSinceLastInput() : 0;
}

void CompositorIdleTime::readFresh(std::function<void(std::optional<double>)> done) const {
  std::shared_ptr<IdleTime> source;
  {
    // The lock covers only the copy. The mutex is not recursive, so a done that called back into
    // this object under it would deadlock.
    std::lock_guard lock(mutex_);
    source = source_;
  }
  // Until a source is chosen the reading is 0, and that is fresh.
  if (source)
    source->readFresh(std::move(done));
  else
    done(0.0);
}

bool CompositorIdleTime::available() const {
  std::lock_guard lock(mutex_);
  // source_ is null both before the choice and after a failed one; decided_ tells the two apart.
  return !decided_ || source_ != nullptr;
}

}  // namespace gp::wayland
