#pragma once
// A session's status inside the app. Discovery gives one of the first five;
// the attention logic lays the two overlays over a row's real status: "seen"
// (a finished session the user has looked at, until its status changes) and
// "checking" (a session needing the user that the user went to look at,
// shown in the lists only).
//
// The status is text only where the app meets files, settings and logs:
// the hook's state file, the "ringStyle-" and "ringColor-" keys, the jump
// priority list, the change log. Those places convert with the functions
// below and nowhere else.
#include <cstdint>
#include <optional>
#include <string_view>

namespace gp {

enum class SessionStatus : std::uint8_t { needs, working, paused, done, idle, seen, checking };

// The lower-case word: "needs", "working", "paused", "done", "idle", "seen",
// "checking".
std::string_view statusWord(SessionStatus status);
// The status a word names exactly (case-sensitive); none for any other text.
std::optional<SessionStatus> statusNamed(std::string_view word);
// A word as discovery reads it: anything that names no status is "idle".
inline SessionStatus statusOrIdle(std::string_view word) {
  return statusNamed(word).value_or(SessionStatus::idle);
}

// "needs" and "paused": the statuses that need the user.
inline bool needsUser(SessionStatus s) {
  return s == SessionStatus::needs || s == SessionStatus::paused;
}

}  // namespace gp
