/*
 * Converts between statuses and words by scanning one shared table, which keeps the two directions
 * in step.
 */
#include "app/settings/SessionStatus.h"

#include <array>
#include <utility>

namespace gp {
namespace {

// A new status needs a row here and a larger array size; without the row statusWord would give
// "idle" for it and statusNamed would not know its word.
constexpr std::array<std::pair<SessionStatus, std::string_view>, 7> kWords{{
    {SessionStatus::needs, "needs"},
    {SessionStatus::working, "working"},
    {SessionStatus::paused, "paused"},
    {SessionStatus::done, "done"},
    {SessionStatus::idle, "idle"},
    {SessionStatus::seen, "seen"},
    {SessionStatus::checking, "checking"},
}};

}  // namespace

std::string_view statusWord(SessionStatus status) {
  for (const auto& [s, word] : kWords) {
    if (s == status) return word;
  }
  return "idle";
}

std::optional<SessionStatus> statusNamed(std::string_view word) {
  for (const auto& [s, w] : kWords) {
    if (w == word) return s;
  }
  return std::nullopt;
}

}  // namespace gp
