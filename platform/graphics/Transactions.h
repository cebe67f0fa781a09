#pragma once
// Groups animation changes so their completions can be observed, and carries
// the duration, pacing and "actions disabled" setting of the changes made
// inside. Nothing animates by itself: only addAnimation and animateValue add
// animations, and a plain property assignment on a layer is instant.
//
// Completions never run inside a call that adds or removes animations; they
// run from flush(), which the owner (the interface's display cycle) calls on
// its main run loop: it hears through the pending hook that a completion
// waits, and wakes for nextDueTime(). Callbacks therefore always arrive on the
// main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Animation.h"
#include "platform/graphics/Layer.h"

namespace gp {

class Transactions {
 public:
  static constexpr double kDefaultDuration = 0.25;

  // `mediaTime` reads the media clock (seconds).
  explicit Transactions(std::function<double()> mediaTime);
  ~Transactions();
  Transactions(const Transactions&) = delete;
  Transactions& operator=(const Transactions&) = delete;

  double now() const { return mediaTime_(); }

  // Nested transactions inherit the settings of the ones around them.
  void begin();
  void commit();  // a commit without a begin is ignored
  bool isOpen() const { return !frames_.empty(); }

  void setDisableActions(bool disable);
  bool disableActions() const;
  void setAnimationDuration(double seconds);
  double animationDuration() const;
  void setAnimationTimingFunction(std::optional<TimingFunction> f);
  std::optional<TimingFunction> animationTimingFunction() const;
  // Runs once every animation added while this transaction (or one nested in
  // it) was open has ended or been removed, after the commit.
  void setCompletion(std::function<void()> completion);

  // Adds the animation at now(); a duration of 0 takes the transaction's and a
  // missing timing function takes the transaction's. The animation's own
  // completion is reported too.
  void addAnimation(const std::shared_ptr<Layer>& layer, const Animation& animation, std::string key);
  // Sets the model value and, unless actions are disabled or the duration is
  // 0, animates from the value shown now to it (key: the key path).
  bool animateValue(const std::shared_ptr<Layer>& layer, std::string_view keyPath, const AnimationValue& value);

  // Called whenever a completion starts waiting (an animation was added, or
  // a transaction with a completion was committed), so the owner can wake for
  // it. Never called from inside flush().
  void setPendingHook(std::function<void()> hook) { pendingHook_ = std::move(hook); }

  // Runs every completion that is due; returns how many callbacks ran.
  int flush();
  // When the next completion falls due (now when one already is); none when
  // nothing waits or only endless animations do.
  std::optional<double> nextDueTime() const;
  bool hasPending() const;

 private:
  struct Group;
  struct Tracked;
  struct Frame {
    std::optional<bool> disableActions;
    std::optional<double> duration;
    std::optional<std::optional<TimingFunction>> timing;
    std::shared_ptr<Group> group;
  };
  bool isPresent(const Tracked& t) const;
  void notePending();

  std::function<double()> mediaTime_;
  std::vector<Frame> frames_;
  std::vector<Tracked> tracked_;
  std::vector<std::shared_ptr<Group>> groups_;
  std::function<void()> pendingHook_;
  bool flushing_ = false;
};

// Opens a transaction for the scope.
class TransactionScope {
 public:
  explicit TransactionScope(Transactions& t) : t_(t) { t_.begin(); }
  ~TransactionScope() { t_.commit(); }
  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;

 private:
  Transactions& t_;
};

}  // namespace gp
