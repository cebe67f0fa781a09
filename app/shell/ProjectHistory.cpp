#include "app/shell/ProjectHistory.h"

#include <cerrno>
#include <cstdio>

#include <simdjson.h>

#include <algorithm>
#include <set>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace gp {

namespace {
// Only absolute folders are kept: a relative path or a word starting with
// "-" would reach the command that opens a project as an option.
bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }
}  // namespace

ProjectHistory::ProjectHistory(std::string dataDir, std::string claudeJson, const WallClock& clock)
    : dataDir_(std::move(dataDir)),
      file_(files::joinPath(dataDir_, "projects.json")),
      claudeJson_(std::move(claudeJson)),
      clock_(clock) {}

std::vector<ProjectHistoryEntry> ProjectHistory::all() {
  load();
  std::vector<ProjectHistoryEntry> out;
  out.reserve(table_.size());
  for (const auto& [path, seen] : table_) out.push_back({path, seen.lastSeen, seen.pinned});
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.pinned != b.pinned) return a.pinned;
    if (a.lastSeen != b.lastSeen) return a.lastSeen > b.lastSeen;
    return a.path < b.path;
  });
  return out;
}

void ProjectHistory::record(const std::vector<std::string>& cwds) {
  load();
  const double now = clock_.now();
  bool changed = false;
  std::set<std::string> done;
  for (const std::string& cwd : cwds) {
    if (!isAbsolute(cwd) || !done.insert(cwd).second) continue;
    auto it = table_.find(cwd);
    // A lastSeen in the future (the clock was set back) also counts as recent.
    if (it != table_.end() && now - it->second.lastSeen < kRecordInterval) continue;
    table_[cwd].lastSeen = now;  // a new folder starts unpinned
    changed = true;
  }
  if (changed) save();
}

bool ProjectHistory::add(const std::string& path) {
  load();
  if (!isAbsolute(path)) return false;
  table_[path].lastSeen = clock_.now();
  save();
  return true;
}

void ProjectHistory::setPinned(const std::string& path, bool pinned) {
  load();
  auto it = table_.find(path);
  if (it == table_.end() || it->second.pinned == pinned) return;
  it->second.pinned = pinned;
  save();
}

void ProjectHistory::remove(const std::string& path) {
  load();
  if (table_.erase(path) > 0) save();
}

void ProjectHistory::load() {
  if (loaded_) return;
  loaded_ = true;
  if (!readFile()) {
    // A history that exists but cannot be used is kept aside, never written
    // over; when even that fails, this run leaves the file alone.
    std::string aside = file_ + ".unusable-" + std::to_string(static_cast<long long>(clock_.now()));
    if (::rename(file_.c_str(), aside.c_str()) != 0) writesBlocked_ = true;
  }
  // An emptied history is seeded again at the first use of the next run.
  if (table_.empty()) {
    seed();
    if (!table_.empty()) save();
  }
}

bool ProjectHistory::readFile() {
  auto text = files::readFile(file_, kMaxHistoryBytes, files::Links::refuse);
  if (!text) return text.error().code == ENOENT || text.error().code == ENOTDIR;  // no file yet
  auto parsed = json::parse(*text);
  if (!parsed || !parsed->is_array()) return false;
  for (const nlohmann::json& element : *parsed) {
    // Only this app writes the file; an element of the wrong shape is dropped
    // alone, so one damaged entry cannot cost the others.
    if (!element.is_object()) continue;
    auto path = element.find("path");
    auto lastSeen = element.find("lastSeen");
    if (path == element.end() || !path->is_string() || lastSeen == element.end()) continue;
    if (!isAbsolute(path->get<std::string>())) continue;
    std::optional<double> seen = json::toDouble(*lastSeen);
    if (!seen) continue;
    auto pinned = element.find("pinned");
    bool isPinned = pinned != element.end() && pinned->is_boolean() && pinned->get<bool>();
    table_[path->get<std::string>()] = Seen{*seen, isPinned};  // a later duplicate wins
  }
  return true;
}

void ProjectHistory::seed() {
  auto text = files::readFile(claudeJson_, kMaxClaudeJsonBytes);
  if (!text) return;
  // The whole document is validated, so a file that breaks off seeds nothing.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  if (parser.parse(simdjson::padded_string(*text)).get(root) != simdjson::SUCCESS) return;
  simdjson::dom::object projects;
  if (root.at_key("projects").get_object().get(projects) != simdjson::SUCCESS) return;
  for (auto field : projects) {
    std::string path(field.key);
    if (!isAbsolute(path)) continue;
    auto info = files::stat(path);
    if (!info || info->kind != files::FileInfo::Kind::Directory) continue;
    table_.try_emplace(path, Seen{0, false});
  }
}

void ProjectHistory::save() const {
  if (writesBlocked_) return;
  nlohmann::json array = nlohmann::json::array();
  for (const auto& [path, seen] : table_) {
    nlohmann::json entry = {{"path", path}, {"lastSeen", seen.lastSeen}};
    if (seen.pinned) entry["pinned"] = true;
    array.push_back(std::move(entry));
  }
  // Compact, sorted keys, "/" written as "\/": the file's established form.
  std::string bytes = json::writeSorted(array, false);
  // Never through a link, never into a folder that is not ours.
  if (!files::makePrivateDir(dataDir_)) return;
  (void)files::writeAtomic(file_, bytes, files::WriteOptions::inPrivateFolder(dataDir_));
}

}  // namespace gp
