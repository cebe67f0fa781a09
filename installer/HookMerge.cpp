/*
 * Edits the "hooks" object of a settings value in memory; reading and writing the file is left to
 * the caller. wire() and unwire() both rely on stripOwn(), which uses isOwnEntry() to pick out the
 * installer's entries. wire() then appends a fresh group from installerGroup(), so wiring twice
 * gives the same result as wiring once.
 */
#include "installer/HookMerge.h"

#include <algorithm>

namespace gp::installer::hookmerge {

using json = nlohmann::ordered_json;

namespace {

// Drops own entries from each group's "hooks" list, keeping the order of the
// rest. A group goes only when that removal left it empty; groups and elements
// of other shapes stay as they are. True when anything was removed.
bool stripOwn(json& groups) {
  bool changed = false;
  json kept = json::array();
  for (auto& group : groups) {
    auto entries = group.is_object() ? group.find("hooks") : group.end();
    if (!group.is_object() || entries == group.end() || !entries->is_array()) {
      kept.push_back(std::move(group));
      continue;
    }
    // Also true for an empty list, so a group that was already empty is kept.
    if (std::none_of(entries->begin(), entries->end(), isOwnEntry)) {
      kept.push_back(std::move(group));
      continue;
    }
    json rest = json::array();
    for (auto& entry : *entries) {
      if (!isOwnEntry(entry)) rest.push_back(std::move(entry));
    }
    changed = true;
    // The whole group goes here, along with any other keys it has.
    if (rest.empty()) continue;
    *entries = std::move(rest);
    kept.push_back(std::move(group));
  }
  groups = std::move(kept);
  return changed;
}

}  // namespace

bool isOwnEntry(const json& entry) {
  if (!entry.is_object()) return false;
  auto command = entry.find("command");
  return command != entry.end() && command->is_string() &&
         command->get_ref<const std::string&>().find("glimmerpod") != std::string::npos;
}

// "done" gives the command "~/.claude/hooks/glimmerpod-status.sh done"; the constant supplies the
// space. The path contains "glimmerpod", which is how isOwnEntry() finds the entry again.
json installerGroup(std::string_view argument) {
  json entry = {{"type", "command"}, {"command", std::string(kStatusCommand) + std::string(argument)}};
  return json{{"hooks", json::array({entry})}};
}

std::optional<ShapeProblem> wire(json& settings) {
  json hooks = json::object();
  if (auto it = settings.find("hooks"); it != settings.end() && !it->is_null()) {
    if (!it->is_object()) return ShapeProblem{""};
    // Works on a copy, so a bad event found halfway through the table leaves settings as they
    // were.
    hooks = *it;
  }
  for (const auto& row : kWiring) {
    std::string event(row.event);
    json groups = json::array();
    // A null value is treated like a missing one and replaced by a list.
    if (auto it = hooks.find(event); it != hooks.end() && !it->is_null()) {
      if (!it->is_array()) return ShapeProblem{event};
      groups = *it;
    }
    stripOwn(groups);
    groups.push_back(installerGroup(row.argument));
    hooks[event] = std::move(groups);
  }
  settings["hooks"] = std::move(hooks);
  return std::nullopt;
}

bool unwire(json& settings) {
  auto hooks = settings.find("hooks");
  if (hooks == settings.end() || !hooks->is_object()) return false;
  bool changed = false;
  json updated = json::object();
  for (auto& [event, groups] : hooks->items()) {
    if (!groups.is_array()) {
      updated[event] = groups;
      continue;
    }
    // stripOwn() rebuilds the list it is given, so it gets a copy, and an event with nothing of
    // ours is carried over from the original.
    json copy = groups;
    if (!stripOwn(copy)) {
      updated[event] = groups;
      continue;
    }
    changed = true;
    // Only an event emptied by this removal is dropped; one that was empty before took the branch
    // above.
    if (!copy.empty()) updated[event] = std::move(copy);
  }
  if (!changed) return false;
  if (updated.empty()) {
    settings.erase("hooks");
  } else {
    *hooks = std::move(updated);
  }
  return true;
}

}  // namespace gp::installer::hookmerge
