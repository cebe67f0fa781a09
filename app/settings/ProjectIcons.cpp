/*
 * Keeps a project folder's icon choice in two string maps in the user defaults, one for emojis and
 * one for picture names, both keyed by the folder path. Choices are read from the defaults at each
 * call, while loaded pictures are shared through a mutex-guarded cache keyed by file name. Each
 * setter clears the other kind of icon, and replacing a picture also drops its cached copy and its
 * file. Importing a picture only yields a file name; a separate call ties it to a folder.
 */
#include "app/settings/ProjectIcons.h"

#include <algorithm>

#include "app/settings/IconFileName.h"
#include "app/settings/IconImport.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"

namespace gp {

namespace {

const std::string kEmojiKey = "customIcons";
const std::string kImageKey = "customIconImages";
const std::string kRecentKey = "recentEmojis";

}  // namespace

ProjectIcons::ProjectIcons(UserDefaults& defaults, std::string iconsDir)
    : defaults_(defaults), iconsDir_(std::move(iconsDir)) {}

std::optional<CustomIcon> ProjectIcons::customIcon(std::string_view cwd) const {
  const std::string key(cwd);
  auto images = defaults_.getStringMap(kImageKey).value_or(UserDefaults::StringMap{});
  if (auto it = images.find(key); it != images.end() && !it->second.empty()) {
    return CustomIcon::image(it->second);
  }
  auto emojis = defaults_.getStringMap(kEmojiKey).value_or(UserDefaults::StringMap{});
  if (auto it = emojis.find(key); it != emojis.end() && !it->second.empty()) {
    return CustomIcon::emoji(it->second);
  }
  return std::nullopt;
}

void ProjectIcons::setCustomIcon(const std::optional<std::string>& emoji, std::string_view cwd) {
  auto emojis = defaults_.getStringMap(kEmojiKey).value_or(UserDefaults::StringMap{});
  if (emoji && !emoji->empty()) {
    emojis[std::string(cwd)] = *emoji;
  } else {
    emojis.erase(std::string(cwd));
  }
  (void)defaults_.set(kEmojiKey, emojis);
  // customIcon looks at pictures first, so a picture left in place would hide the emoji just
  // stored.
  dropIconImage(cwd);
}

void ProjectIcons::setCustomIconImage(std::string_view file, std::string_view cwd) {
  // Must come before the new name is stored, since dropIconImage deletes the picture that the
  // folder's entry names at that moment. It also writes the map itself, so the map is read only
  // afterwards.
  dropIconImage(cwd);
  auto images = defaults_.getStringMap(kImageKey).value_or(UserDefaults::StringMap{});
  images[std::string(cwd)] = std::string(file);
  (void)defaults_.set(kImageKey, images);
  auto emojis = defaults_.getStringMap(kEmojiKey).value_or(UserDefaults::StringMap{});
  emojis.erase(std::string(cwd));
  (void)defaults_.set(kEmojiKey, emojis);
}

void ProjectIcons::dropIconImage(std::string_view cwd) {
  auto images = defaults_.getStringMap(kImageKey).value_or(UserDefaults::StringMap{});
  auto it = images.find(std::string(cwd));
  if (it == images.end()) return;
  // Copied out because erasing the entry destroys the string that `it` refers to, and the name is
  // still needed for the cache and the file.
  const std::string file = it->second;
  images.erase(it);
  if (file.empty()) return;  // nothing to delete, and nothing is written back
  (void)defaults_.set(kImageKey, images);
  {
    std::lock_guard lock(cacheMutex_);
    cache_.erase(file);
  }
  // The entry goes whatever it names, but only a name we could have created
  // becomes a path to delete.
  if (isIconFileName(file)) (void)files::remove(files::joinPath(iconsDir_, file));
}

std::optional<std::string> ProjectIcons::importIconImage(const std::string& path) const {
  return importIconPicture(path, iconsDir_);
}

std::shared_ptr<const Image> ProjectIcons::iconImage(std::string_view file) const {
  if (!isIconFileName(file)) return nullptr;
  {
    // The lock is released before the picture is loaded, so a slow load does not hold up other
    // lookups. Two threads may therefore load the same picture at once.
    std::lock_guard lock(cacheMutex_);
    if (auto it = cache_.find(file); it != cache_.end()) return it->second;
  }
  auto picture = loadIconImage(files::joinPath(iconsDir_, file));
  if (!picture) return nullptr;
  std::lock_guard lock(cacheMutex_);
  // A racing load that got in first wins; both hold the same picture.
  return cache_.emplace(std::string(file), std::move(picture)).first->second;
}

std::vector<std::string> ProjectIcons::recentEmojis() const {
  return defaults_.getStringList(kRecentKey).value_or(UserDefaults::StringList{});
}

void ProjectIcons::setRecentEmojis(const std::vector<std::string>& emojis) {
  // Entries are cut from the end, so the most recent ones, which noteRecentEmoji puts at the
  // front, survive.
  if (emojis.size() <= maxRecentEmojis) {
    (void)defaults_.set(kRecentKey, emojis);
    return;
  }
  (void)defaults_.set(kRecentKey, UserDefaults::StringList(emojis.begin(),
                                                           emojis.begin() + maxRecentEmojis));
}

void ProjectIcons::noteRecentEmoji(std::string_view emoji) {
  auto list = recentEmojis();
  // Removing the old occurrence first keeps the list free of a second copy: noting "b" in a, b, c
  // gives b, a, c. With 16 other emojis stored, the list grows to 17 and the last one falls off in
  // setRecentEmojis.
  std::erase(list, emoji);
  list.insert(list.begin(), std::string(emoji));
  setRecentEmojis(list);
}

}  // namespace gp
