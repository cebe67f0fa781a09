#pragma once
// The keys an events log line may carry, as the decoders number them. Texts
// come first, so a text key's number is also its slot among the texts.
// "follow_up" marks a run that continues the task before it (a turn a
// background agent's completion started); only its presence matters.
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

// Inlined: it is called for every key of every line of the log.
[[gnu::always_inline]] inline Key keyOf(std::string_view k) {
  switch (k.size()) {
    case 2: return k == "ts" ? kTs : kUnknown;
    case 3: return k == "tty" ? kTty : kUnknown;
    case 4: return k == "date" ? kDate : kUnknown;
    case 5:
      if (k == "event") return kEvent;
      if (k == "title") return kTitle;
      if (k == "model") return kModel;
      return kUnknown;
    case 6: return k == "tok_in" ? kTokIn : kUnknown;
    case 7:
      if (k == "project") return kProject;
      if (k == "tok_out") return kTokOut;
      return kUnknown;
    case 9:
      if (k == "api_calls") return kApiCalls;
      if (k == "follow_up") return kFollowUp;
      return kUnknown;
    case 11:
      if (k == "tok_cache_w") return kTokCacheW;
      if (k == "tok_cache_r") return kTokCacheR;
      return kUnknown;
    default: return kUnknown;
  }
}

}  // namespace gp::eventkeys
