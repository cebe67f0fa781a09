#include "app/usage/UsageEvent.h"

#include <cstring>

#include "app/usage/StringPool.h"

namespace gp {

UsageKind usageKindOf(std::string_view event) {
  if (event == "run") return UsageKind::run;
  if (event == "done") return UsageKind::done;
  if (event == "agent") return UsageKind::agent;
  return UsageKind::other;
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
  const std::optional<std::int64_t>* counts[5] = {&f.tok_in, &f.tok_out, &f.tok_cache_w,
                                                  &f.tok_cache_r, &f.api_calls};
  for (int c = 0; c < 5; ++c) {
    if (*counts[c]) e.setCount(c, **counts[c]);
  }
  e.setFollowUp(f.followUp);
  return pack(e, pool);
}

UsageEvent UsageEvent::pack(const UsageEventParts& p, StringPool& pool) {
  usage_detail::SharedParts shared;
  shared.event = p.event;
  shared.project = p.project;
  shared.tty = p.tty;
  shared.model = p.model;
  shared.tsHigh = static_cast<std::int32_t>(p.ts >> 32);
  shared.present = p.present;
  shared.kind = p.kind;
  UsageEvent e;
  e.title_ = p.title;
  e.date_ = p.date;
  e.tsLow_ = static_cast<std::uint32_t>(static_cast<std::uint64_t>(p.ts));
  for (int c = 0; c < 5; ++c) {
    if (!((p.present >> c) & 1u)) continue;
    if (p.counts[c] < 0 || p.counts[c] > static_cast<std::int64_t>(UINT32_MAX)) {
      shared.wideCounts = true;
    }
  }
  if (shared.wideCounts) {
    const void* wide = pool.keepRecord(p.counts, sizeof p.counts);
    static_assert(sizeof wide <= sizeof e.counts_);
    std::memcpy(e.counts_, &wide, sizeof wide);
  } else {
    for (int c = 0; c < 5; ++c) {
      if ((p.present >> c) & 1u) e.counts_[c] = static_cast<std::uint32_t>(p.counts[c]);
    }
  }
  e.shared_ = static_cast<const usage_detail::SharedParts*>(
      pool.internRecord(&shared, sizeof shared));
  return e;
}

std::int64_t UsageEvent::wideCount(Count c) const {
  const void* wide;
  std::memcpy(&wide, counts_, sizeof wide);
  std::int64_t value;
  std::memcpy(&value, static_cast<const char*>(wide) + c * sizeof value, sizeof value);
  return value;
}

UsageEventFields UsageEvent::fields() const {
  UsageEventFields f;
  f.ts = ts();
  f.date = std::string(date());
  f.event = std::string(event());
  f.project = std::string(project());
  f.title = title_.optionalString();
  f.tty = shared_->tty.optionalString();
  f.tok_in = tok_in();
  f.tok_out = tok_out();
  f.tok_cache_w = tok_cache_w();
  f.tok_cache_r = tok_cache_r();
  f.api_calls = api_calls();
  f.model = shared_->model.optionalString();
  f.followUp = (shared_->present & UsageEventParts::kFollowUpBit) != 0;
  return f;
}

}  // namespace gp
