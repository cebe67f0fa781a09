/*
 * Merges scan results into maps keyed by window id and mirrors the titles to the user defaults.
 * Each update first drops the windows that are gone, then lays the new records over the rest, so a
 * live window missing from `seen` keeps what was known of it. Saving compares the titles with the
 * last saved copy.
 */
#include "app/core/desktop/EditorWindowCache.h"

#include <limits>

#include "platform/foundation/UserDefaults.h"

namespace gp {
namespace {

// Ten digits hold the largest id, 4294967295, and the length limit keeps the 64-bit sum from
// overflowing. "4294967296" gets through the loop and is refused by the range check.
std::optional<std::uint32_t> windowId(const std::string& key) {
  if (key.empty() || key.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// persisted_ copies titles_, which relies on titles_ being declared first in the class. Starting
// equal, they cause no write until a title changes.
EditorWindowCache::EditorWindowCache(UserDefaults& defaults)
    : defaults_(defaults), titles_(loadPersisted(defaults)), persisted_(titles_) {}

std::map<std::uint32_t, std::string> EditorWindowCache::loadPersisted(const UserDefaults& defaults) {
  std::map<std::uint32_t, std::string> out;
  auto stored = defaults.getStringMap(kDefaultsKey);
  if (!stored) return out;
  for (const auto& [key, title] : *stored) {
    if (auto wid = windowId(key)) out[*wid] = title;
  }
  return out;
}

void EditorWindowCache::update(const std::vector<ScannedWindow>& seen,
                               const std::set<std::uint32_t>& live) {
  auto gone = [&](const auto& entry) { return !live.contains(entry.first); };
  std::erase_if(titles_, gone);
  std::erase_if(elements_, gone);
  std::erase_if(editors_, gone);
  std::erase_if(listedOnly_, [&](std::uint32_t wid) { return !live.contains(wid); });
  for (const ScannedWindow& w : seen) {
    titles_[w.wid] = w.title;
    editors_[w.wid] = w.editor;
    if (w.element) {
      elements_[w.wid] = w.element;
      listedOnly_.erase(w.wid);
    } else {
      // An element kept from an earlier scan would still be handed out by element(), although this
      // scan found the window only in the window list.
      elements_.erase(w.wid);
      listedOnly_.insert(w.wid);
    }
  }
  persist();
}

std::optional<AXElement> EditorWindowCache::element(std::uint32_t wid) const {
  auto it = elements_.find(wid);
  if (it == elements_.end()) return std::nullopt;
  return it->second;
}

EditorApp EditorWindowCache::editor(std::uint32_t wid) const {
  auto it = editors_.find(wid);
  return it == editors_.end() ? EditorApp::vscode : it->second;
}

void EditorWindowCache::persist() {
  // Unchanged titles would write the same value: skip the work.
  if (titles_ == persisted_) return;
  UserDefaults::StringMap map;
  for (const auto& [wid, title] : titles_) map[std::to_string(wid)] = title;
  // A failed save still holds for this run; the next change tries again.
  if (defaults_.set(kDefaultsKey, map)) persisted_ = titles_;
}

}  // namespace gp
