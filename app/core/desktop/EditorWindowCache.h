#pragma once
// What the app knows of the editors' windows: title, accessibility element
// and editor per window id. The titles are kept in the user defaults
// ("vscodeWindowCache": window id in decimal -> title) so that a restart
// knows them before the first accessibility scan. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/core/desktop/ScannedWindow.h"

namespace gp {

class UserDefaults;

class EditorWindowCache {
 public:
  static constexpr const char* kDefaultsKey = "vscodeWindowCache";

  // Starts from the persisted titles. The defaults must outlive the cache.
  explicit EditorWindowCache(UserDefaults& defaults);

  // The persisted titles; empty when the value is missing or not a map of
  // texts. Keys that are not an unsigned 32-bit decimal number are skipped.
  static std::map<std::uint32_t, std::string> loadPersisted(const UserDefaults& defaults);

  // Drops every window not in `live`, stores what `seen` found (a later
  // record for one id wins) and persists the titles when they changed.
  void update(const std::vector<ScannedWindow>& seen, const std::set<std::uint32_t>& live);

  const std::map<std::uint32_t, std::string>& titles() const { return titles_; }
  // The window's element from the last scan that saw it; none for a title
  // restored from the defaults or read from the window list, or an element
  // evicted as stale.
  std::optional<AXElement> element(std::uint32_t wid) const;
  void evictElement(std::uint32_t wid) { elements_.erase(wid); }
  // Whether the last scan that saw the window read its title from the
  // window list: accessibility cannot raise it, its number can.
  bool listedOnly(std::uint32_t wid) const { return listedOnly_.contains(wid); }
  // The window's editor; VS Code when unknown.
  EditorApp editor(std::uint32_t wid) const;

 private:
  void persist();

  UserDefaults& defaults_;
  std::map<std::uint32_t, std::string> titles_;
  std::map<std::uint32_t, AXElement> elements_;
  std::map<std::uint32_t, EditorApp> editors_;
  std::set<std::uint32_t> listedOnly_;
  std::map<std::uint32_t, std::string> persisted_;  // what the defaults hold
};

}  // namespace gp
