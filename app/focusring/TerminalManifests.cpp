/*
 * Turns the manifest files of a folder into per-window terminal lists, and those lists into a map
 * from name to shell pids. Each file passes a name test, a size-limited read, a JSON parse and a
 * shape check, and failing any of them drops that file alone. Incomplete entries survive in the
 * lists and are left out only when the map is made.
 */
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
  // The middle part may be empty: "terminals-.json" has exactly the 15 characters required and
  // passes.
  return name.size() >= kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) &&
         name.ends_with(kSuffix);
}

std::optional<std::int32_t> pidOf(const nlohmann::json& value) {
  auto number = json::toDouble(value);
  if (!number) return std::nullopt;
  // The fraction is cut off before the range test, so 2147483647.9 is kept as 2147483647 while
  // 2147483648 gives no pid. The test must precede the cast, which is undefined for a double
  // outside the target's range.
  const double whole = std::trunc(*number);
  if (whole < std::numeric_limits<std::int32_t>::min() ||
      whole > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(whole);
}

std::optional<TerminalList> listOf(const std::string& path) {
  // In the data folder, whose files are never read through a link.
  auto text = files::readFile(path, kMaxManifestBytes, files::Links::refuse);
  if (!text) return std::nullopt;
  auto doc = json::parse(*text);
  if (!doc || !doc->is_array()) return std::nullopt;
  // Checked in a pass of its own, so no list is built from a file with a bad entry further down.
  for (const auto& entry : *doc) {
    if (!entry.is_object()) return std::nullopt;  // not a manifest: the whole file is skipped
  }
  TerminalList list;
  for (const auto& entry : *doc) {
    ListedTerminal terminal;
    if (auto pid = entry.find("pid"); pid != entry.end()) terminal.pid = pidOf(*pid);
    if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
      terminal.name = normalizeTerminalName(name->get_ref<const std::string&>());
    }
    // Added even without a pid or a name, so that positions in the list still follow the order of
    // opening.
    list.push_back(std::move(terminal));
  }
  return list;
}

}  // namespace

std::vector<TerminalList> loadTerminalLists(const std::string& dataDir) {
  std::vector<TerminalList> out;
  auto names = files::listDir(dataDir);
  if (!names) return out;
  for (const std::string& name : *names) {
    if (!isManifestName(name)) continue;
    if (auto list = listOf(files::joinPath(dataDir, name))) out.push_back(std::move(*list));
  }
  return out;
}

TerminalManifest manifestByName(const std::vector<TerminalList>& lists) {
  TerminalManifest out;
  for (const TerminalList& list : lists) {
    for (const ListedTerminal& terminal : list) {
      // If one window lists "zsh" with pid 10 and the next lists it with pid 20, the result is
      // "zsh" with 10, 20.
      if (terminal.pid && !terminal.name.empty()) out[terminal.name].push_back(*terminal.pid);
    }
  }
  return out;
}

TerminalManifest loadTerminalManifests(const std::string& dataDir) {
  return manifestByName(loadTerminalLists(dataDir));
}

}  // namespace gp
