/*
 * Sorts events into buckets by a key text and sums their counts, tokens, costs and durations. The
 * one-argument add() first works out an event's share with the pairing and pricing state held
 * here, then goes the way of the other add(): bucketFor() finds or makes the bucket, addTo() does
 * the sums.
 */
#include "app/usage/BucketAggregator.h"

#include "app/usage/Pricing.h"

namespace gp {

// Only a reference to the picker is kept, so it must outlive the aggregator.
BucketAggregator::BucketAggregator(Key key, const TextPicker& texts) : key_(key), texts_(texts) {}

std::string BucketAggregator::keyText(const UsageEvent& e) const {
  switch (key_) {
    case Key::all: return "*";
    case Key::day: return std::string(e.date());
    case Key::project: return std::string(e.project());
    case Key::model: break;
  }
  return Pricing::displayName(e.model(), texts_);
}

// Tries the previous event's handle, then the handle table, and builds the text only for a handle
// not met before. The reference returned holds until the next new bucket, which may move the
// others.
StatBucket& BucketAggregator::bucketFor(const UsageEvent& e) {
  const void* identity = nullptr;
  switch (key_) {
    case Key::all: break;
    case Key::day: identity = e.dateText().identity(); break;
    case Key::project: identity = e.projectText().identity(); break;
    case Key::model: identity = e.modelText().identity(); break;
  }
  // Under Key::all the identity is null, like the initial lastIdentity_; without haveLast_ the
  // first event would index an empty vector.
  if (haveLast_ && identity == lastIdentity_) return buckets_[lastIndex_];
  std::size_t& index = byIdentity_[identity];
  if (index == 0) {
    std::string text = keyText(e);
    auto [byText, added] = byText_.try_emplace(text, buckets_.size());
    if (added) {
      StatBucket bucket;
      bucket.key = std::move(text);
      buckets_.push_back(std::move(bucket));
    }
    index = byText->second + 1;
  }
  lastIdentity_ = identity;
  lastIndex_ = index - 1;
  haveLast_ = true;
  return buckets_[lastIndex_];
}

void BucketAggregator::add(const UsageEvent& e) {
  DoneShare share;
  if (e.isRun()) {
    share.continues = pairing_.run(e);
  } else if (e.carriesUsage()) {
    share.cost = costs_.cost(e);
    if (e.isDone()) {
      const RunPairing::Closed closed = pairing_.done(e);
      share.duration = closed.duration;
      share.continues = closed.continues;
    }
  }
  add(e, share);
}

void BucketAggregator::add(const UsageEvent& e, const DoneShare& share) {
  addTo(bucketFor(e), e, share);
}

void BucketAggregator::addTo(StatBucket& b, const UsageEvent& e, const DoneShare& share) {
  if (e.isRun()) {
    if (!share.continues) ++b.runs;
  } else if (e.carriesUsage()) {
    if (e.isDone() && !share.continues) ++b.done;
    b.tokIn = Tok::addSaturating(b.tokIn, e.countOr0(UsageEvent::kTokIn));
    b.tokOut = Tok::addSaturating(b.tokOut, e.countOr0(UsageEvent::kTokOut));
    b.tokCacheW = Tok::addSaturating(b.tokCacheW, e.countOr0(UsageEvent::kTokCacheW));
    b.tokCacheR = Tok::addSaturating(b.tokCacheR, e.countOr0(UsageEvent::kTokCacheR));
    b.costUSD += share.cost;
    if (share.duration) {
      b.durSec = Tok::addSaturating(b.durSec, *share.duration);
      // A task of 60 s with a follow-up of 20 s gives durSec 80 but one paired task.
      if (!share.continues) ++b.pairedTasks;
    }
  }
}

}  // namespace gp
