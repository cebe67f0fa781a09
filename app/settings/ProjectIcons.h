#pragma once
// Per-folder project icons: an emoji or a picture, kept in the user defaults
// by folder path ("customIcons", "customIconImages"), the pictures as PNG
// files in the icons folder, a process-wide cache of loaded pictures, and the
// recently picked emojis ("recentEmojis", at most 16 stored).
//
// Picture names are checked before they become paths: only "<UUID>.png" is
// ever loaded or deleted, so an edited defaults file cannot reach other files.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/CustomIcon.h"
#include "platform/graphics/Image.h"

namespace gp {

class UserDefaults;

class ProjectIcons {
 public:
  static constexpr std::size_t maxRecentEmojis = 16;

  ProjectIcons(UserDefaults& defaults, std::string iconsDir);

  const std::string& iconsDir() const { return iconsDir_; }

  // A non-empty picture name wins over a non-empty emoji.
  std::optional<CustomIcon> customIcon(std::string_view cwd) const;
  // A non-empty emoji is stored, none or "" removes it; the folder's picture
  // goes either way (entry, cached image and file).
  void setCustomIcon(const std::optional<std::string>& emoji, std::string_view cwd);
  // Drops the previous picture, stores the new name and removes the emoji.
  void setCustomIconImage(std::string_view file, std::string_view cwd);

  // Imports any image gdk-pixbuf reads: its centred square, scaled to 128×128
  // RGBA, written as "<new UUID>.png" into the icons folder. None when the
  // file is not a usable image or the picture cannot be written.
  std::optional<std::string> importIconImage(const std::string& path) const;

  // The picture of that name, cached after the first successful load;
  // failures are not remembered. None for a name that is not ours.
  std::shared_ptr<const Image> iconImage(std::string_view file) const;

  std::vector<std::string> recentEmojis() const;
  void setRecentEmojis(const std::vector<std::string>& emojis);  // keeps the first 16
  void noteRecentEmoji(std::string_view emoji);                  // moves it to the front

 private:
  void dropIconImage(std::string_view cwd);

  UserDefaults& defaults_;
  std::string iconsDir_;
  mutable std::mutex cacheMutex_;
  mutable std::map<std::string, std::shared_ptr<const Image>, std::less<>> cache_;
};

}  // namespace gp
