#include "companions/hook/FinishedTurn.h"

#include <cmath>

#include "companions/hook/JsonDoc.h"
#include "companions/hook/TranscriptFollower.h"
#include "companions/hook/TurnEnd.h"

namespace gp::hook {

std::optional<FinishedTurn> readFinishedTurn(const FinishedTurnQuery& query) {
  // The bound holds for the reads too.
  double deadline = TranscriptFollower::now() + query.waitSeconds;
  bool mayWait = std::isfinite(query.waitSeconds) && query.waitSeconds > 0;
  // Read first: the turn has nearly always ended by now, and then nothing is
  // followed at all.
  auto usage = readTurnUsage(query.transcript, query.sinceStopHook, query.marks);
  if (!usage) return std::nullopt;
  FinishedTurn turn{std::move(*usage)};
  if (turn.usage.ended || !mayWait) return turn;
  // Following starts where the read ended, so a reply written in between is seen.
  auto follower = TranscriptFollower::open(query.transcript, turn.usage.readLength);
  if (!follower) return turn;

  turn.waited = true;
  bool came = follower->waitFor(
      [&](std::string_view line) {
        if (!mayEndTurn(line)) return false;
        auto doc = JsonDoc::parse(line, JsonDoc::kRecordLimits);
        return doc && endsTurn(doc->root(), query.marks);
      },
      deadline);
  turn.timedOut = !came;
  // Whether or not the ending came, the turn is summed as it now stands.
  if (follower->changed()) {
    if (auto again = readTurnUsage(query.transcript, query.sinceStopHook, query.marks)) {
      turn.usage = std::move(*again);
    }
  }
  return turn;
}

}  // namespace gp::hook
