/*
 * Keeps a stack of open frames, whose settings are looked up from the innermost outwards, and a
 * list of the animations still waited for. An added animation counts as one pending in the group
 * of each frame open at that moment. flush() drops the animations that have ended or left their
 * layer, lowers those counts, and takes the completion of a group that is committed and has
 * nothing pending. It settles all lists before it runs callbacks, as these may call back in.
 */
#include "platform/graphics/Transactions.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/BasicAnimation.h"

namespace gp {

// Shared by its open frame, the animations counted in it and, after the commit, groups_, so it
// outlives the frame that made it.
struct Transactions::Group {
  std::function<void()> completion;
  int pending = 0;
  bool committed = false;
};

struct Transactions::Tracked {
  // Weak, so that waiting for an animation doesn't keep its layer alive; a layer that is gone
  // counts as the animation being removed.
  std::weak_ptr<Layer> layer;
  std::string key;
  std::weak_ptr<const Animation> animation;  // identity of the entry on the layer
  double endTime = 0;
  bool removedOnCompletion = true;
  std::function<void(bool)> completion;
  std::vector<std::shared_ptr<Group>> groups;
};

Transactions::Transactions(std::function<double()> mediaTime) : mediaTime_(std::move(mediaTime)) {}
Transactions::~Transactions() = default;

void Transactions::begin() {
  Frame f;
  f.group = std::make_shared<Group>();
  frames_.push_back(std::move(f));
}

void Transactions::commit() {
  if (frames_.empty()) return;
  std::shared_ptr<Group> g = frames_.back().group;
  frames_.pop_back();
  g->committed = true;
  // Only a group with a completion is queued. With nothing pending it is due at once, yet it still
  // waits for flush().
  if (g->completion) {
    groups_.push_back(std::move(g));
    notePending();
  }
}

void Transactions::notePending() {
  if (pendingHook_ && !flushing_) pendingHook_();
}

void Transactions::setDisableActions(bool disable) {
  if (!frames_.empty()) frames_.back().disableActions = disable;
}

bool Transactions::disableActions() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->disableActions) return *it->disableActions;
  return false;
}

void Transactions::setAnimationDuration(double seconds) {
  if (!frames_.empty()) frames_.back().duration = std::max(0.0, seconds);
}

double Transactions::animationDuration() const {
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->duration) return *it->duration;
  return kDefaultDuration;
}

void Transactions::setAnimationTimingFunction(std::optional<TimingFunction> f) {
  if (!frames_.empty()) frames_.back().timing = f;
}

std::optional<TimingFunction> Transactions::animationTimingFunction() const {
  // Two optionals are nested: an unset outer one passes the question to the enclosing frame, while
  // a set one holding none ends the search, so an inner transaction can cancel an outer timing
  // function.
  for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
    if (it->timing) return *it->timing;
  return std::nullopt;
}

void Transactions::setCompletion(std::function<void()> completion) {
  if (!frames_.empty()) frames_.back().group->completion = std::move(completion);
}

void Transactions::addAnimation(const std::shared_ptr<Layer>& layer, const Animation& animation, std::string key) {
  if (!layer) return;
  std::unique_ptr<Animation> copy = animation.clone();
  if (isOpen()) {
    if (copy->duration <= 0) copy->duration = animationDuration();
    if (!copy->timingFunction) copy->timingFunction = animationTimingFunction();
  }
  double now = mediaTime_();
  layer->addAnimation(*copy, key, now);
  // The layer's own entry is read back because isPresent() later compares its pointer, and the end
  // time comes from it.
  std::shared_ptr<const Animation> added = layer->sharedAnimation(key);
  Tracked t;
  t.layer = layer;
  t.key = std::move(key);
  t.animation = added;
  t.endTime = added->beginTime + added->activeDuration(0);
  t.removedOnCompletion = added->removedOnCompletion;
  t.completion = added->completion;
  // With two nested frames open, one animation raises both counts to 1, so the outer completion
  // waits for it too.
  for (Frame& f : frames_) {
    ++f.group->pending;
    t.groups.push_back(f.group);
  }
  tracked_.push_back(std::move(t));
  notePending();
}

bool Transactions::animateValue(const std::shared_ptr<Layer>& layer, std::string_view keyPath,
                                const AnimationValue& value) {
  if (!layer) return false;
  // Read before setValue(), so the animation starts from what was on screen, even midway through
  // an earlier one.
  std::optional<AnimationValue> shown = layer->presentationValue(keyPath, mediaTime_());
  if (!layer->setValue(keyPath, value)) return false;
  // The model value is set by now, so the result is true even when nothing can animate, as when
  // the two values hold different alternatives.
  if (disableActions() || animationDuration() <= 0 || !shown || shown->index() != value.index()) return true;
  BasicAnimation a{std::string(keyPath)};
  a.from = *shown;
  a.to = value;
  a.duration = animationDuration();
  a.timingFunction = animationTimingFunction().value_or(TimingFunction::easeInEaseOut());
  addAnimation(layer, a, std::string(keyPath));
  return true;
}

bool Transactions::isPresent(const Tracked& t) const {
  std::shared_ptr<Layer> layer = t.layer.lock();
  std::shared_ptr<const Animation> mine = t.animation.lock();
  // Comparing pointers, not just keys, makes an animation replaced under the same key count as
  // removed.
  return layer && mine && layer->sharedAnimation(t.key) == mine;
}

int Transactions::flush() {
  double now = mediaTime_();
  std::vector<std::function<void()>> calls;
  std::vector<Tracked> keep;
  for (Tracked& t : tracked_) {
    bool present = isPresent(t);
    if (present && now < t.endTime) {
      keep.push_back(std::move(t));
      continue;
    }
    if (present && t.removedOnCompletion)
      if (auto layer = t.layer.lock()) layer->removeAnimation(t.key);
    // The callback gets true if the animation was still on its layer when found ended, false if it
    // was removed or replaced.
    if (t.completion) calls.push_back([c = std::move(t.completion), present] { c(present); });
    // Counts fall before the groups are examined, so a transaction completes in the same flush as
    // its last animation, after that animation's own callback.
    for (auto& g : t.groups) --g->pending;
  }
  tracked_ = std::move(keep);
  std::vector<std::shared_ptr<Group>> waiting;
  for (auto& g : groups_) {
    if (g->committed && g->pending <= 0) calls.push_back(std::move(g->completion));
    else waiting.push_back(std::move(g));
  }
  groups_ = std::move(waiting);
  // Callbacks may add animations or open transactions; state is settled first.
  // The owner looks at nextDueTime() after the flush, so callbacks need not
  // wake it.
  flushing_ = true;
  for (auto& c : calls)
    if (c) c();
  flushing_ = false;
  return static_cast<int>(calls.size());
}

std::optional<double> Transactions::nextDueTime() const {
  double now = mediaTime_();
  std::optional<double> due;
  for (const auto& g : groups_)
    if (g->committed && g->pending <= 0) return now;
  for (const Tracked& t : tracked_) {
    if (!isPresent(t)) return now;
    // An endless animation has no finite end and sets no wake time, but its removal is still
    // noticed above.
    if (std::isfinite(t.endTime)) due = due ? std::min(*due, t.endTime) : t.endTime;
  }
  return due;
}

bool Transactions::hasPending() const { return !tracked_.empty() || !groups_.empty(); }

}  // namespace gp
