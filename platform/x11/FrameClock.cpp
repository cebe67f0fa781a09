#include "platform/x11/FrameClock.h"

#include <algorithm>

#include "platform/graphics/Layer.h"

namespace gp {

FrameClock::FrameClock(MainLoop& loop, const MediaClock& clock, Draw draw)
    : loop_(loop), clock_(clock), draw_(std::move(draw)) {}

FrameClock::~FrameClock() { *alive_ = false; }

void FrameClock::request(uint32_t id) {
  // A change made while the window draws (its layout pass marking views)
  // is in the picture being drawn.
  if (drawing_ == id) return;
  pending_.insert(id);
  schedule();
}

void FrameClock::forget(uint32_t id) { pending_.erase(id); }

void FrameClock::schedule() {
  if (scheduled_ || pending_.empty()) return;
  scheduled_ = true;
  std::weak_ptr<bool> alive = alive_;
  auto run = [this, alive] {
    if (alive.lock()) frame();
  };
  double wait = lastFrame_ ? *lastFrame_ + kMinInterval - clock_.now() : 0;
  if (wait > 0)
    loop_.after(wait, std::move(run));
  else
    loop_.async(std::move(run));
}

void FrameClock::frame() {
  scheduled_ = false;
  if (pending_.empty()) return;
  double t = clock_.now();
  lastFrame_ = t;
  ++frames_;
  std::set<uint32_t> ids;
  ids.swap(pending_);
  std::set<uint32_t> again;
  for (uint32_t id : ids) {
    drawing_ = id;
    if (draw_(id, t)) again.insert(id);
    drawing_.reset();
  }
  pending_.insert(again.begin(), again.end());
  schedule();
}

bool layerTreeAnimates(const Layer& root, double t) {
  for (const std::string& key : root.animationKeys()) {
    const Animation* a = root.animation(key);
    if (!a) continue;
    double end = a->beginTime + a->activeDuration(Animation::kDefaultDuration);
    if (t < end) return true;
  }
  if (root.mask() && layerTreeAnimates(*root.mask(), t)) return true;
  return std::any_of(root.sublayers().begin(), root.sublayers().end(),
                     [t](const auto& sub) { return layerTreeAnimates(*sub, t); });
}

}  // namespace gp
