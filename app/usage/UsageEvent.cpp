#include "app/usage/UsageEvent.h"

#include "app/usage/StringPool.h"

namespace gp {

UsageKind usageKindOf(std::string_view event) {
  if (event == "run") return UsageKind::run;
  if (event == "done") return UsageKind::done;
  if (event == "agent") return UsageKind::agent;
  return UsageKind::other;
}

UsageEvent UsageEvent::make(const UsageEventFields& f, StringPool& pool) {
  UsageEvent e;
  e.ts_ = f.ts;
  e.date_ = pool.intern(f.date);
  e.event_ = pool.intern(f.event);
  e.kind_ = usageKindOf(f.event);
  e.project_ = pool.intern(f.project);
  if (f.title) e.title_ = pool.intern(*f.title);
  if (f.tty) e.tty_ = pool.intern(*f.tty);
  if (f.model) e.model_ = pool.intern(*f.model);
  const std::optional<std::int64_t>* counts[5] = {&f.tok_in, &f.tok_out, &f.tok_cache_w,
                                                  &f.tok_cache_r, &f.api_calls};
  for (int c = 0; c < 5; ++c) {
    if (*counts[c]) e.setCount(c, **counts[c]);
  }
  e.setFollowUp(f.followUp);
  return e;
}

UsageEventFields UsageEvent::fields() const {
  UsageEventFields f;
  f.ts = ts_;
  f.date = std::string(date());
  f.event = std::string(event());
  f.project = std::string(project());
  f.title = title_.optionalString();
  f.tty = tty_.optionalString();
  f.tok_in = tok_in();
  f.tok_out = tok_out();
  f.tok_cache_w = tok_cache_w();
  f.tok_cache_r = tok_cache_r();
  f.api_calls = api_calls();
  f.model = model_.optionalString();
  f.followUp = (present_ & kFollowUpBit) != 0;
  return f;
}

}  // namespace gp
