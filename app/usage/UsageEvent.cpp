/*
 * Turns an event's values into a 40-byte record and back. make() interns the texts and hands the
 * parts to pack(), which interns what events share and tries packNarrow(); when a value does not
 * fit 32 bits, pack() keeps the wide values in the pool instead. Everything has to go through one
 * pool, because the record holds only addresses and distances into it. fields() reads either form
 * through the accessors.
 */
#include "app/usage/UsageEvent.h"

#include <climits>
#include <cstring>

#include "app/usage/StringPool.h"

namespace gp {

UsageKind usageKindOf(std::string_view event) {
  // Compares of a known size, done in place: this runs for every line of the log.
  switch (event.size()) {
    case 3: return std::memcmp(event.data(), "run", 3) == 0 ? UsageKind::run : UsageKind::other;
    case 4: return std::memcmp(event.data(), "done", 4) == 0 ? UsageKind::done : UsageKind::other;
    case 5:
      if (std::memcmp(event.data(), "agent", 5) == 0) return UsageKind::agent;
      if (std::memcmp(event.data(), "tally", 5) == 0) return UsageKind::tally;
      return UsageKind::other;
    // An empty view ends here as well, so memcmp never gets its data pointer.
    default: return UsageKind::other;
  }
}

UsageEvent UsageEvent::make(const UsageEventFields& f, StringPool& pool) {
  UsageEventParts e;
  e.ts = f.ts;
  e.date = pool.intern(f.date);
  e.event = pool.intern(f.event);
  e.kind = usageKindOf(f.event);
  e.project = pool.intern(f.project);
  if (f.title) e.title = pool.intern(*f.title);
  if (f.tty) e.tty = pool.intern(*f.tty);
  if (f.model) e.model = pool.intern(*f.model);
  // The order must match UsageEvent::Count: the index picks both the slot and the presence bit, so
  // api_calls is slot 4 and bit 4.
  const std::optional<std::int64_t>* counts[5] = {&f.tok_in, &f.tok_out, &f.tok_cache_w,
                                                  &f.tok_cache_r, &f.api_calls};
  for (int c = 0; c < 5; ++c) {
    // A count given as 0 still sets its bit and so stays distinct from an absent one.
    if (*counts[c]) e.setCount(c, **counts[c]);
  }
  e.setFollowUp(f.followUp);
  return pack(e, pool);
}

namespace {
// How far `text` sits from `base`, if a nonzero int32 says it; 0 for an
// absent text.
bool distanceOf(InternedText text, const void* base, std::int32_t& out) {
  out = 0;
  if (!text.present()) return true;
  // Subtracted as unsigned and then read as signed, so a text at a lower address than `base` gets
  // a negative distance.
  const auto d = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(text.identity()) -
                                           reinterpret_cast<std::uintptr_t>(base));
  // A distance of 0 is refused because a stored 0 means absent.
  if (d == 0 || d < INT32_MIN || d > INT32_MAX) return false;
  out = static_cast<std::int32_t>(d);
  return true;
}
// The title's 32 bits: its distance, or 1 + its line's offset when that
// fits (a line past 4 GiB spills).
bool titleFits(bool inLog, InternedText title, std::uint64_t titleLine, const void* base, std::int32_t& out) {
  if (!inLog) return distanceOf(title, base, out);
  out = 0;
  if (titleLine > UINT32_MAX) return false;
  // Only the bits matter: 3,000,000,000 is stored as -1,294,967,296, and titleWord() casts it back
  // to unsigned.
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(titleLine));
  return true;
}

}  // namespace

bool UsageEvent::packNarrow(const usage_detail::SharedParts* shared, std::int64_t ts, InternedText date,
                            InternedText title, std::uint64_t titleLine, const std::int64_t* counts,
                            UsageEvent& e) {
  // A false return leaves `e` partly written, so the caller must refill it as pack() does.
  e.shared_ = shared;
  e.tsLow_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts));
  if (!titleFits(shared->titleInLog, title, titleLine, shared, e.titleAt_) || !distanceOf(date, shared, e.dateAt_)) {
    return false;
  }
  for (int c = 0; c < 5; ++c) {
    // An absent count is not range-checked: a value left behind by clearCount() neither spills the
    // event nor reaches the record.
    if (!((shared->present >> c) & 1u)) {
      e.counts_[c] = 0;
      continue;
    }
    if (counts[c] < 0 || counts[c] > static_cast<std::int64_t>(UINT32_MAX)) return false;
    e.counts_[c] = static_cast<std::uint32_t>(counts[c]);
  }
  return true;
}

UsageEvent UsageEvent::pack(const UsageEventParts& p, StringPool& pool) {
  usage_detail::SharedParts shared;
  shared.event = p.event;
  shared.project = p.project;
  shared.tty = p.tty;
  shared.model = p.model;
  // The time stamp is split in two: 4,294,967,301 becomes high 1 and low 5, which ts() joins
  // again.
  shared.tsHigh = static_cast<std::int32_t>(p.ts >> 32);
  shared.present = p.present;
  shared.kind = p.kind;
  shared.titleInLog = p.titleInLog;
  UsageEvent e;
  e.tsLow_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(p.ts));
  // Wide counts are looked for first, so an event bound to spill does not intern a narrow shared
  // record it would not use.
  for (int c = 0; c < 5; ++c) {
    if (!((p.present >> c) & 1u)) continue;
    if (p.counts[c] < 0 || p.counts[c] > static_cast<std::int64_t>(UINT32_MAX)) shared.spilled = true;
  }
  if (!shared.spilled) {
    // Distances are measured from the pool's copy, since the local `shared` is gone after the
    // return.
    const auto* kept = static_cast<const usage_detail::SharedParts*>(pool.internRecord(&shared, sizeof shared));
    if (packNarrow(kept, p.ts, p.date, p.title, p.titleLine, p.counts, e)) return e;
    e = UsageEvent();
    e.tsLow_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(p.ts));
    // This flag tells the accessors how to read the record, so it must be set before the shared
    // parts are interned again below.
    shared.spilled = true;
  }
  Spill spill{};
  for (int c = 0; c < 5; ++c) spill.counts[c] = ((p.present >> c) & 1u) ? p.counts[c] : 0;
  spill.title = p.titleInLog ? static_cast<std::uintptr_t>(p.titleLine)
                             : reinterpret_cast<std::uintptr_t>(p.title.identity());
  spill.date = static_cast<const char*>(p.date.identity());
  const void* kept = pool.keepRecord(&spill, sizeof spill);
  static_assert(sizeof kept <= sizeof e.counts_);
  // The address takes the first two count slots. It is copied as bytes because counts_ is aligned
  // for 32-bit values only; spill() reads it the same way.
  std::memcpy(e.counts_, &kept, sizeof kept);
  e.titleAt_ = e.dateAt_ = 0;
  e.shared_ = static_cast<const usage_detail::SharedParts*>(pool.internRecord(&shared, sizeof shared));
  return e;
}

UsageEventFields UsageEvent::fields() const {
  UsageEventFields f;
  f.ts = ts();
  f.date = std::string(date());
  f.event = std::string(event());
  f.project = std::string(project());
  f.title = titleText().optionalString();
  f.tty = shared_->tty.optionalString();
  f.tok_in = tok_in();
  f.tok_out = tok_out();
  f.tok_cache_w = tok_cache_w();
  f.tok_cache_r = tok_cache_r();
  f.api_calls = api_calls();
  f.model = shared_->model.optionalString();
  // Takes the raw bit, not isFollowUp(), which is true for runs only; the flag thus survives on
  // other kinds.
  f.followUp = (shared_->present & UsageEventParts::kFollowUpBit) != 0;
  return f;
}

}  // namespace gp
