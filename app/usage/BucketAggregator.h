#pragma once
// Adds events, in ascending time order, into one bucket per key: counts of
// runs and dones, the dones' tokens and costs, and the durations of dones
// paired with their run. Every event makes its key's bucket exist, even one
// of another kind; a paired duration goes to the bucket of the done's key.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/usage/EventCosts.h"
#include "app/usage/IdentityTable.h"
#include "app/usage/RunPairing.h"
#include "app/usage/StatBucket.h"
#include "app/usage/TextPicker.h"
#include "app/usage/UsageEvent.h"

namespace gp {

class BucketAggregator {
 public:
  enum class Key { all, day, project, model };

  // What a "done" brings besides its counts: its cost and, when it closed a
  // run whose duration counts, that duration. `continues` marks a follow-up
  // run or its done: the task was counted already, so neither adds a run, a
  // done or a paired task, and the done's duration is what it adds.
  struct DoneShare {
    double cost = 0;
    std::optional<std::int64_t> duration;
    bool continues = false;
  };

  BucketAggregator(Key key, const TextPicker& texts);
  // Pairs and prices the event itself.
  void add(const UsageEvent& event);
  // For a caller that pairs and prices each event once for several
  // groupings; `share` is ignored for events other than runs and dones.
  void add(const UsageEvent& event, const DoneShare& share);
  // What add() does to the event's bucket, for a caller holding the bucket.
  static void addTo(StatBucket& bucket, const UsageEvent& event, const DoneShare& share);
  // The buckets in the order their keys first appeared.
  std::vector<StatBucket> take() { return std::move(buckets_); }

 private:
  StatBucket& bucketFor(const UsageEvent& event);
  std::string keyText(const UsageEvent& event) const;

  Key key_;
  const TextPicker& texts_;
  RunPairing pairing_;
  EventCosts costs_;
  std::vector<StatBucket> buckets_;
  // Events of one list share one handle per text; different model
  // identifiers can share one display name, hence the second map.
  IdentityTable<std::size_t> byIdentity_;  // bucket index + 1; 0 for none yet
  std::unordered_map<std::string, std::size_t> byText_;
  const void* lastIdentity_ = nullptr;
  std::size_t lastIndex_ = 0;
  bool haveLast_ = false;
};

}  // namespace gp
