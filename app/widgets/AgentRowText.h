#pragma once
// What an agent row shows of one background agent, decided from plain
// values: its name, its type tag, its work time, its model and its step line.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/model/AgentInfo.h"
#include "app/settings/Localization.h"
#include "app/settings/SessionStatus.h"

namespace gp::AgentRowText {

// The description, else the type, else "Agent".
std::string name(const AgentInfo& agent);

enum class TagAccent { manager, worker, neutral };
struct Tag {
  std::string text;
  TagAccent accent = TagAccent::neutral;
  bool operator==(const Tag&) const = default;
};
// None for an empty type. "manager-" and "worker-" choose the accent and are
// dropped from the text; "general-purpose" reads "general".
std::optional<Tag> tag(const std::string& type);

// Whole seconds from the start to now (running) or to the end, 0 without a
// start or below one second; a span that is not a number counts as 0.
std::int64_t workSeconds(const AgentInfo& agent, double now);

// Each word's first letter in upper case, the rest in lower case.
std::string capitalized(const std::string& text);
// The agent's own model by the name its session's row would give it ("Sonnet
// 4.5" for claude-sonnet-4-5, "Opus" for opus), else capitalised; the
// session's model when the agent names none.
std::string model(const AgentInfo& agent, const std::string& parentModel);

// "working" while it runs, else "done".
SessionStatus status(const AgentInfo& agent);

struct StepLine {
  std::string text;
  std::optional<SessionStatus> colorStatus;  // whose accent colours it; none: secondary
  bool operator==(const StepLine&) const = default;
};
// Empty when step labels are off; "▸ " and the step for a running agent
// (empty without a step); "✓ Returned" for a finished one.
StepLine stepLine(const AgentInfo& agent, bool showStepLabel, Lang lang);

}  // namespace gp::AgentRowText
