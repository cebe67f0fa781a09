#pragma once
// What one client session spent, as the events log counts it and as the
// client counts it itself. The turns' lines miss calls made outside a turn
// (a compaction's summary, titles); the client keeps a running tally of every
// call of the session and writes it into the transcript as a "cost-state"
// record when a process of the session ends (a resumed session carries the
// tally on). At the end of a session the hook appends what the log lacks, so
// each call is counted once, however often the session is resumed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp::hook {

struct TokenCounts {
  std::int64_t in = 0, out = 0, cacheW = 0, cacheR = 0;

  std::int64_t total() const;
  void add(const TokenCounts& other);  // held at the 64-bit limit
  bool any() const { return in > 0 || out > 0 || cacheW > 0 || cacheR > 0; }
  bool operator==(const TokenCounts&) const = default;
};

// Counts by model identifier ("" for lines without a model).
using ModelCounts = std::map<std::string, TokenCounts>;

// Adds the tokens of the lines that name `session` (every line with counts:
// turns, agents, earlier tallies) to `counts`, by model. `lines` are whole
// lines of the events log; a last line without its line feed is left out.
void addLoggedSessionUsage(std::string_view lines, std::string_view session, ModelCounts& counts);
// The same over a whole log.
ModelCounts loggedSessionUsage(std::string_view log, std::string_view session);

// The newest "cost-state" record of `session` among `lines` (a transcript's
// lines, newest first), by model; nullopt when there is none. With
// `mustFollowTalk`, a record older than the newest conversation record
// (user or assistant) does not count: it was written before this process
// talked to the model.
class ClientTallyScanner {
 public:
  ClientTallyScanner(std::string session, bool mustFollowTalk) : session_(std::move(session)), mustFollowTalk_(mustFollowTalk) {}
  // Takes lines newest first; false once the answer is known.
  bool take(std::string_view line);
  const std::optional<ModelCounts>& tally() const { return tally_; }

 private:
  std::string session_;
  bool mustFollowTalk_;
  std::optional<ModelCounts> tally_;
};

// The client's tally of `session` from its transcript. One written before
// this process last talked to the model is stale: the newer one is waited
// for, up to `waitSeconds` (the client writes it as it exits, just before or
// just after it runs the session's end hooks). nullopt when none came.
std::optional<ModelCounts> readClientTally(const std::string& transcript, const std::string& session,
                                           double waitSeconds);

// What `tally` holds beyond `logged`, as lines to append: for each model the
// counts the log lacks, never more in all than the log lacks in all (a model
// the two name differently is not counted twice). Models compare without
// case and without the "[1m]" suffix.
std::vector<std::pair<std::string, TokenCounts>> uncountedUsage(const ModelCounts& tally, const ModelCounts& logged);

}  // namespace gp::hook
