/*
 * Formats one event as a JSON line and a moment as its local calendar day.
 */
#include "companions/hook/EventLine.h"

#include <cstdio>

#include "companions/hook/JsonOut.h"

namespace gp::hook {

std::string EventLine::toJson() const {
  JsonOut out;
  out.add("ts", ts).add("date", date).add("event", event).add("project", project);
  if (!title.empty()) out.add("title", title);
  if (!tty.empty()) out.add("tty", tty);
  // Token counts are written even when zero; only a missing usage leaves them out.
  if (usage) {
    out.add("tok_in", usage->inputTokens)
        .add("tok_out", usage->outputTokens)
        .add("tok_cache_w", usage->cacheWriteTokens)
        .add("tok_cache_r", usage->cacheReadTokens);
    // Left out when unknown, so that a zero is not taken for a real count.
    if (callsKnown) out.add("api_calls", usage->apiCalls);
    if (!usage->model.empty()) out.add("model", usage->model);
  }
  if (!followUp.empty()) out.add("follow_up", followUp);
  if (!agentId.empty()) out.add("agent", agentId);
  if (!session.empty()) out.add("session", session);
  return out.line();
}

std::string localDate(std::time_t t) {
  struct tm parts {};
  if (::localtime_r(&t, &parts) == nullptr) return "1970-01-01";
  char buf[32];
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2, 5 gives 2024-03-05.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
  return buf;
}

}  // namespace gp::hook
