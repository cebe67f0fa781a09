#pragma once
// The subscription quota as the usage probe last wrote it.
#include <cstdint>
#include <optional>
#include <string>

namespace gp {

struct UsageSnapshot {
  std::optional<std::int64_t> sessionPct;
  std::optional<double> sessionResetsAt;  // seconds since 1970
  std::optional<std::int64_t> weekPct;
  std::optional<double> weekResetsAt;
  std::optional<std::int64_t> weekModelPct;
  std::optional<std::string> weekModelLabel;
  double updatedAt = 0;  // 0 when unknown
};

}  // namespace gp
