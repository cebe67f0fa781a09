#pragma once
// Which transcript record ends a turn. Claude Code runs the Stop hook before
// it has always written the turn's last reply, so the hook looks for this
// record before it sums the turn: an assistant record of the main
// conversation whose stop reason ends a turn ("end_turn", "stop_sequence",
// "max_tokens"), or whose text is the reply the Stop event names
// ("last_assistant_message").
#include <string_view>

namespace gp::hook {

class JsonValue;

// `lastMessage` may be empty: then only the stop reason counts.
bool endsTurn(const JsonValue& record, std::string_view lastMessage);

// A cheap byte test that a transcript line may be such a record; lines that
// fail it need not be parsed.
bool mayEndTurn(std::string_view line);

}  // namespace gp::hook
