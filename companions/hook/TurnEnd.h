#pragma once
// Which transcript record ends a turn. Claude Code runs the Stop hook before
// it has always written the turn's last reply, so the hook looks for this
// record before it sums the turn. The Stop event names the turn: its last
// reply's text ("last_assistant_message") and its prompt's id ("prompt_id",
// which the prompt record carries as "promptId"). When the text is given,
// only the main-conversation assistant record whose text it is ends the turn:
// an earlier turn's ending must never be taken for this one's (the turn the
// client starts when a background agent is done often reaches the transcript
// only after its Stop). Without the text, a stop reason that ends a turn
// ("end_turn", "stop_sequence", "max_tokens") does.
#include <string>
#include <string_view>

namespace gp::hook {

class JsonValue;

struct TurnMarks {
  std::string lastMessage;  // may be empty
  std::string promptId;     // may be empty
};

// The text blocks of a reply, one after another; `whole` is false when a
// block was kept only in part (JsonDoc::Limits): the text is then longer
// than any the event's payload can hold.
struct ReplyText {
  std::string text;
  bool whole = true;
};
ReplyText replyText(const JsonValue& content);

bool endsTurn(const JsonValue& record, const TurnMarks& marks);

// An assistant record that ends some turn but is not this turn's ending
// (TurnMarks tell them apart): the turn being looked for starts after it.
bool endsEarlierTurn(const JsonValue& record, const TurnMarks& marks);

// A cheap byte test that a transcript line may be such a record; lines that
// fail it need not be parsed.
bool mayEndTurn(std::string_view line);

}  // namespace gp::hook
