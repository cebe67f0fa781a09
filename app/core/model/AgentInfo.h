#pragma once
// One background agent that a session started, as its roster line, step
// file and sub-agent transcript describe it.
#include <cstdint>
#include <string>

namespace gp {

struct AgentInfo {
  std::string id;
  std::string type;
  std::string desc;
  double start = 0;  // seconds since 1970
  double end = 0;    // 0 or less while the agent runs
  std::int64_t tokens = 0;
  std::string step;
  std::string model;
  std::int64_t ctxTokens = 0;  // 0 or less: unknown
  std::int64_t ctxLimit = 0;   // 0 or less: unknown

  // -1 while the context is unknown (a row shows 0 instead), else ctxPercent.
  std::int64_t ctxPct() const;
  // A time that is not a number counts as finished.
  bool running() const { return end <= 0; }

  // Field by field; doubles compare numerically, so NaN equals nothing.
  bool operator==(const AgentInfo&) const = default;
};

}  // namespace gp
