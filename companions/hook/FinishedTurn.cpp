#include "companions/hook/FinishedTurn.h"

#include <time.h>

#include <cmath>

#include "companions/hook/JsonDoc.h"
#include "companions/hook/TranscriptFollower.h"
#include "companions/hook/TurnEnd.h"

namespace gp::hook {
namespace {

double monotonicSeconds() {
  struct timespec t {};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

std::optional<FinishedTurn> readFinishedTurn(const FinishedTurnQuery& query) {
  double start = monotonicSeconds();
  bool mayWait = std::isfinite(query.waitSeconds) && query.waitSeconds > 0;
  // Following starts before the first read, so a reply written in between is seen.
  auto follower = mayWait ? TranscriptFollower::open(query.transcript, query.wake) : std::nullopt;
  auto usage = readTurnUsage(query.transcript, query.sinceStopHook, query.lastMessage);
  if (!usage) return std::nullopt;
  FinishedTurn turn{std::move(*usage)};
  if (turn.usage.ended || !follower) return turn;

  turn.waited = true;
  bool came = follower->waitFor(
      [&](std::string_view line) {
        if (!mayEndTurn(line)) return false;
        auto doc = JsonDoc::parse(line);
        return doc && endsTurn(doc->root(), query.lastMessage);
      },
      query.waitSeconds - (monotonicSeconds() - start));  // the bound holds for the reads too
  turn.timedOut = !came;
  // Whether or not the ending came, the turn is summed as it now stands.
  if (follower->changed()) {
    if (auto again = readTurnUsage(query.transcript, query.sinceStopHook, query.lastMessage)) {
      turn.usage = std::move(*again);
    }
  }
  return turn;
}

}  // namespace gp::hook
