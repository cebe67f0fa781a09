#include "app/focusring/TerminalManifests.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/focusring/TerminalName.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace gp {

namespace {

constexpr std::string_view kPrefix = "terminals-";
constexpr std::string_view kSuffix = ".json";
// One editor window's terminals; a file this large is not a manifest.
constexpr std::size_t kMaxManifestBytes = 1u << 20;

bool isManifestName(std::string_view name) {
  return name.size() >= kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
         name.ends_with(kSuffix);
}

std::optional<std::int32_t> pidOf(const nlohmann::json& value) {
  auto number = json::toDouble(value);
  if (!number) return std::nullopt;
  const double whole = std::trunc(*number);
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(whole);
}

void addFile(const std::string& path, TerminalManifest& out) {
  // In the data folder, whose files are never read through a link.
  auto text = files::readFile(path, kMaxManifestBytes, files::Links::refuse);
  if (!text) return;
  auto doc = json::parse(*text);
  if (!doc || !doc->is_array()) return;
  for (const auto& entry : *doc) {
    if (!entry.is_object()) return;  // not a manifest: the whole file is skipped
  }
  for (const auto& entry : *doc) {
    auto pid = entry.find("pid");
    auto name = entry.find("name");
    if (pid == entry.end() || name == entry.end() || !name->is_string()) continue;
    auto value = pidOf(*pid);
    if (!value) continue;
    out[normalizeTerminalName(name->get_ref<const std::string&>())].push_back(*value);
  }
}

}  // namespace

TerminalManifest loadTerminalManifests(const std::string& dataDir) {
  TerminalManifest out;
  auto names = files::listDir(dataDir);
  if (!names) return out;
  for (const std::string& name : *names) {
    if (isManifestName(name)) addFile(files::joinPath(dataDir, name), out);
  }
  return out;
}

}  // namespace gp
