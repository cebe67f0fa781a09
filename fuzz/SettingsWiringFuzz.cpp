// Any bytes as Claude Code's settings file, wired and unwired by the
// installer. A refused file is left byte for byte; a wired one holds, for
// every wired event, exactly one entry of ours, last in the event's list;
// wiring twice changes nothing; unwiring leaves no entry of ours and keeps
// everything else of the user's, as it was before the wiring (but for an
// empty list or null where ours went, which holds nothing); a file that
// was rebuilt, or read past its comments, has a backup holding the old bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "installer/HookMerge.h"
#include "installer/SettingsWiring.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RelaxedJson.h"

namespace {

using gp::fuzz::check;
namespace hookmerge = gp::installer::hookmerge;
// The installer keeps the user's member order.
using Json = nlohmann::ordered_json;

class FixedClock : public gp::WallClock {
 public:
  double now() const override { return 1'800'000'000; }
};

// Our entries in one group ({"hooks": [entries]}).
std::size_t ownIn(const Json& group) {
  if (!group.is_object()) return 0;
  const auto entries = group.find("hooks");
  if (entries == group.end() || !entries->is_array()) return 0;
  return static_cast<std::size_t>(std::count_if(entries->begin(), entries->end(), hookmerge::isOwnEntry));
}

std::size_t ownEntries(const Json& settings) {
  std::size_t n = 0;
  const auto hooks = settings.find("hooks");
  if (hooks == settings.end() || !hooks->is_object()) return 0;
  for (const auto& [event, groups] : hooks->items()) {
    if (!groups.is_array()) continue;
    for (const auto& group : groups) n += ownIn(group);
  }
  return n;
}

// The settings without what holds nothing: a wired event whose list is
// empty or null, then a "hooks" that is empty or null. Wiring fills such a
// place and unwiring takes it away with our entry; nothing of the user's is
// lost with it.
Json withoutEmptyPlaces(Json settings) {
  auto hooks = settings.find("hooks");
  if (hooks == settings.end()) return settings;
  if (hooks->is_object()) {
    for (const auto& row : hookmerge::kWiring) {
      auto event = hooks->find(std::string(row.event));
      if (event != hooks->end() && (event->is_null() || (event->is_array() && event->empty()))) hooks->erase(event);
    }
  }
  if (hooks->is_null() || (hooks->is_object() && hooks->empty())) settings.erase(hooks);
  return settings;
}

Json parsed(const std::string& path) {
  auto doc = gp::json::parseInOrder(gp::fuzz::readFile(path));
  check(doc && doc->is_object());
  return *doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = gp::fuzz::scratchDir() + "/claude";
  static const bool made = gp::files::makeDirs(dir).ok();
  check(made);
  gp::fuzz::emptyDir(dir);
  const std::string path = dir + "/settings.json";
  const std::string before(reinterpret_cast<const char*>(data), size);
  gp::fuzz::writeFile(path, before);

  static const FixedClock clock;
  const gp::installer::SettingsWiring wiring(gp::installer::ILang(false), &clock);
  const auto wired = wiring.wire(path, dir);
  if (!wired.ok) {
    check(gp::fuzz::readFile(path) == before);
    return 0;
  }
  const Json after = parsed(path);
  const auto hooks = after.find("hooks");
  check(hooks != after.end() && hooks->is_object());
  for (const auto& row : hookmerge::kWiring) {
    const auto groups = hooks->find(std::string(row.event));
    check(groups != hooks->end() && groups->is_array() && !groups->empty());
    check(groups->back() == hookmerge::installerGroup(row.argument));
    std::size_t own = 0;
    for (const auto& group : *groups) own += ownIn(group);
    check(own == 1);
  }

  const std::string wiredText = gp::fuzz::readFile(path);
  check(wiring.wire(path, dir).ok);
  check(gp::fuzz::readFile(path) == wiredText);

  // What the user had, without our entries.
  // A blank file counts as none; one with comments or trailing commas keeps
  // its members; any other that is not a JSON object is rebuilt. Both of the
  // last two are backed up.
  const bool blank = before.find_first_not_of(" \t\r\n") == std::string::npos;
  auto old = gp::json::parseInOrder(before);
  if (!old) {
    const gp::json::StrictText strict = gp::json::strictFromRelaxed(before);
    if (auto relaxed = gp::json::parseInOrder(strict.text); strict.relaxed && relaxed && relaxed->is_object()) {
      old = std::move(relaxed);
      check(wired.note.find("comments are not kept") != std::string::npos);
    }
  }
  const bool rebuilt = !blank && (!old || !old->is_object());
  const bool backedUp = rebuilt || wired.note.find("backed up") != std::string::npos;
  Json kept = (blank || rebuilt) ? Json::object() : *old;
  hookmerge::unwire(kept);
  if (backedUp) {
    std::size_t backups = 0;
    for (const auto& name : gp::files::listDir(dir).valueOr(std::vector<std::string>{})) {
      if (name == "settings.json") continue;
      ++backups;
      check(gp::fuzz::readFile(dir + "/" + name) == before);
    }
    check(backups == 1);
  }

  const auto unwired = wiring.unwire(path);
  check(unwired.kind == gp::installer::UnwireOutcome::Kind::Removed);
  const Json left = parsed(path);
  check(ownEntries(left) == 0);
  // Compared member by member, whatever their order.
  check(nlohmann::json(withoutEmptyPlaces(left)) == nlohmann::json(withoutEmptyPlaces(kept)));
  return 0;
}
