#pragma once
// The keys an events log line may carry, as the decoders number them. Texts
// come first, so a text key's number is also its slot among the texts.
// "follow_up" marks a run that continues the task before it (a turn a
// background agent's completion started); only its presence matters.
#include <cstddef>
#include <cstring>
#include <string_view>

namespace gp::eventkeys {

enum Key : int {
  kDate, kEvent, kProject, kTitle, kTty, kModel, kFollowUp, // texts
  kTs, kTokIn, kTokOut, kTokCacheW, kTokCacheR, kApiCalls,  // integers
  kUnknown
};
inline constexpr int kTextKeys = kTs;
inline constexpr int kKeysWithNumbers = kUnknown - kTs;
inline constexpr unsigned kRequired = (1u << kTs) | (1u << kDate) | (1u << kEvent) | (1u << kProject);

// Whether `k` (known to have N bytes) is `word`: a compare of a known size,
// done in place rather than through a call.
template <std::size_t N>
[[gnu::always_inline]] inline bool is(std::string_view k, const char (&word)[N + 1]) {
  return std::memcmp(k.data(), word, N) == 0;
}

// Inlined: it is called for every key of every line of the log.
[[gnu::always_inline]] inline Key keyOf(std::string_view k) {
  switch (k.size()) {
    case 2: return is<2>(k, "ts") ? kTs : kUnknown;
    case 3: return is<3>(k, "tty") ? kTty : kUnknown;
    case 4: return is<4>(k, "date") ? kDate : kUnknown;
    case 5:
      if (is<5>(k, "event")) return kEvent;
      if (is<5>(k, "title")) return kTitle;
      if (is<5>(k, "model")) return kModel;
      return kUnknown;
    case 6: return is<6>(k, "tok_in") ? kTokIn : kUnknown;
    case 7:
      if (is<7>(k, "project")) return kProject;
      if (is<7>(k, "tok_out")) return kTokOut;
      return kUnknown;
    case 9:
      if (is<9>(k, "api_calls")) return kApiCalls;
      if (is<9>(k, "follow_up")) return kFollowUp;
      return kUnknown;
    case 11:
      if (is<11>(k, "tok_cache_w")) return kTokCacheW;
      if (is<11>(k, "tok_cache_r")) return kTokCacheR;
      return kUnknown;
    default: return kUnknown;
  }
}

}  // namespace gp::eventkeys
