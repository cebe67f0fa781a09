#pragma once
// Cost estimates from token counts with a fixed price table by model family
// (the early Opus models by their own identifiers), and the short display
// name of a model identifier. No state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/usage/TextPicker.h"

namespace gp::Pricing {

// US dollars per million tokens of each kind.
struct Rate {
  double inp;
  double out;
  double cacheW;
  double cacheR;
  bool operator==(const Rate&) const = default;
};

Rate rate(std::optional<std::string_view> model);

// The cost formula with a rate already looked up (inline: the statistics
// call it once per event).
inline double costWith(const Rate& r, std::int64_t inp, std::int64_t out, std::int64_t cacheW,
                       std::int64_t cacheR) {
  return (static_cast<double>(inp) * r.inp + static_cast<double>(out) * r.out +
          static_cast<double>(cacheW) * r.cacheW + static_cast<double>(cacheR) * r.cacheR) /
         1'000'000.0;
}

double cost(std::int64_t inp, std::int64_t out, std::int64_t cacheW, std::int64_t cacheR,
            std::optional<std::string_view> model);

// The one name a model goes by everywhere (Stats, session and agent rows):
// "Opus 4.6" for claude-opus-4-6[1m] and "Sonnet 4.5" for
// claude-sonnet-4-5-20250929 or claude-sonnet-4-5, "Sonnet" for the alias
// "sonnet"; a family the table does not know by its word after "claude-"
// ("Neptune 1"); none when no family word occurs.
std::optional<std::string> knownDisplayName(std::optional<std::string_view> model);
// As above, with the "unknown" text of the chosen language otherwise.
std::string displayName(std::optional<std::string_view> model, const TextPicker& texts);
std::string unknownModelName(const TextPicker& texts);

}  // namespace gp::Pricing
