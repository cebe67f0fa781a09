/*
 * Pure functions that turn an agent's fields into what its row displays. They keep no state, and
 * the clock, language and label setting come in as arguments, so equal input gives equal output.
 */
#include "app/widgets/AgentRowText.h"

#include <cctype>
#include <cmath>

#include "app/core/model/ModelLabel.h"

namespace gp::AgentRowText {

std::string name(const AgentInfo& agent) {
  if (!agent.desc.empty()) return agent.desc;
  if (!agent.type.empty()) return agent.type;
  return "Agent";
}

std::optional<Tag> tag(const std::string& type) {
  if (type.empty()) return std::nullopt;
  Tag t;
  t.text = type;
  constexpr std::string_view manager = "manager-", worker = "worker-";
  if (type.starts_with(manager)) t.accent = TagAccent::manager;
  else if (type.starts_with(worker)) t.accent = TagAccent::worker;
  // Only one prefix is dropped: "manager-worker-x" gets the manager accent and reads "worker-x".
  if (type.starts_with(worker)) t.text = type.substr(worker.size());
  else if (type.starts_with(manager)) t.text = type.substr(manager.size());
  // Tested after the prefix is gone, so "worker-general-purpose" also reads "general", in the
  // worker accent.
  if (t.text == "general-purpose") t.text = "general";
  return t;
}

std::int64_t workSeconds(const AgentInfo& agent, double now) {
  // Written as a negation so that a NaN start also returns 0.
  if (!(agent.start > 0)) return 0;
  const double span = (agent.running() ? now : agent.end) - agent.start;
  if (!std::isfinite(span) || span < 1) return 0;
  // Just under the 64-bit maximum of about 9.22e18; casting a larger double would be undefined.
  constexpr double kLimit = 9.0e18;
  return span >= kLimit ? static_cast<std::int64_t>(kLimit) : static_cast<std::int64_t>(span);
}

std::string capitalized(const std::string& text) {
  std::string out = text;
  bool wordStart = true;
  for (char& c : out) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Digits and the bytes of non-ASCII UTF-8 characters continue a word, so "gpt-4o" becomes
    // "Gpt-4o", not "Gpt-4O".
    const bool alnum = std::isalnum(u) != 0 || u >= 0x80;
    if (std::isalpha(u)) c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
    wordStart = !alnum;
  }
  return out;
}

std::string model(const AgentInfo& agent, const std::string& parentModel) {
  if (agent.model.empty()) return parentModel;
  // The name the session rows and Stats give the same model.
  if (std::string name = modelLabel(agent.model); !name.empty()) return name;
  return capitalized(agent.model);
}

SessionStatus status(const AgentInfo& agent) {
  return agent.running() ? SessionStatus::working : SessionStatus::done;
}

StepLine stepLine(const AgentInfo& agent, bool showStepLabel, Lang lang) {
  if (!showStepLabel) return {};
  if (agent.running()) {
    return {agent.step.empty() ? std::string() : "▸ " + agent.step, SessionStatus::working};
  }
  return {L(lang, "✓ 已返回", "✓ Returned"), SessionStatus::done};
}

}  // namespace gp::AgentRowText
