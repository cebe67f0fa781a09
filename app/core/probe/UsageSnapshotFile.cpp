/*
 * Turns the quota file into a UsageSnapshot: readUsageSnapshot() loads the text and hands it to
 * parseUsageSnapshot(), which fetches the numbers through helpers that give none for a missing
 * key. Only the session percentage decides whether there is a snapshot at all.
 */
#include "app/core/probe/UsageSnapshotFile.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace gp {
namespace {

// The result points into `object`, so it must not outlive the parsed document.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::optional<std::int64_t> wholeNumber(const nlohmann::json& object, const char* key) {
  const nlohmann::json* v = member(object, key);
  return v ? json::toInt64(*v) : std::nullopt;
}

std::optional<double> number(const nlohmann::json& object, const char* key) {
  const nlohmann::json* v = member(object, key);
  return v ? json::toDouble(*v) : std::nullopt;
}

}  // namespace

std::optional<UsageSnapshot> parseUsageSnapshot(std::string_view text) {
  auto parsed = json::parse(text);
  // An array or a bare number is valid JSON too, but holds no named fields.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& object = *parsed;

  UsageSnapshot s;
  s.sessionPct = wholeNumber(object, "session_pct");
  if (!s.sessionPct) return std::nullopt;
  s.sessionResetsAt = number(object, "session_resets_at");
  s.weekPct = wholeNumber(object, "week_pct");
  s.weekResetsAt = number(object, "week_resets_at");
  s.weekModelPct = wholeNumber(object, "week_model_pct");
  if (const nlohmann::json* label = member(object, "week_model_label"); label && label->is_string()) {
    s.weekModelLabel = label->get<std::string>();
  }
  s.updatedAt = number(object, "updated_at").value_or(0);
  return s;
}

std::optional<UsageSnapshot> readUsageSnapshot(const std::string& path) {
  // A link at this path is refused, and the size limit is 64 KiB (65536 bytes).
  auto text = files::readFile(path, kUsageSnapshotMaxBytes, files::Links::refuse);
  if (!text) return std::nullopt;
  return parseUsageSnapshot(*text);
}

}  // namespace gp
