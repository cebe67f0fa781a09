/*
 * Decides which entries of a folder a chooser lists and which of them may be picked. One pass over
 * the directory listing classifies each name by its own file information or, for a link, its
 * target's, and asks the rules about regular files. The entries are then sorted through small keys
 * and moved into place; a failed listing is returned as its error.
 */
#include "platform/ui/FolderEntries.h"

#include <algorithm>

#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"

namespace gp {

bool ChooserRules::allowsFileNamed(std::string_view name) const {
  if (!files) return false;
  if (fileTypes.empty()) return true;
  size_t dot = name.rfind('.');
  // "png" alone or ".png" is a name without an extension.
  if (dot == std::string_view::npos || dot == 0) return false;
  // Only the last extension counts: "a.tar.GZ" is compared as "gz".
  std::string ext = text::toLower(std::string(name.substr(dot + 1)));
  return std::any_of(fileTypes.begin(), fileTypes.end(), [&](std::string_view type) {
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    return text::toLower(std::string(type)) == ext;
  });
}

Expected<std::vector<FolderEntry>> readFolderEntries(const std::string& folder, const ChooserRules& rules) {
  auto names = files::listDir(folder);
  if (!names) return names.error();
  std::vector<FolderEntry> out;
  out.reserve(names->size());
  for (std::string& name : *names) {
    if (name.empty() || name.front() == '.') continue;
    FolderEntry e;
    e.path = files::joinPath(folder, name);
    auto own = files::lstat(e.path);
    if (!own) continue;  // gone since the listing
    e.link = own->kind == files::FileInfo::Kind::Symlink;
    auto info = e.link ? files::stat(e.path) : own;
    e.folder = info && info->kind == files::FileInfo::Kind::Directory;
    // A dangling link is shown but can be neither entered nor chosen.
    if (e.folder)
      e.choosable = rules.folders;
    else
      e.choosable = info && info->kind == files::FileInfo::Kind::Regular && rules.allowsFileNamed(name);
    // Moved only now, since the path and the rules above still read the name.
    e.name = std::move(name);
    out.push_back(std::move(e));
  }
  // Lower-cased once per entry, not once per comparison.
  std::vector<std::pair<std::string, size_t>> keys;
  keys.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(text::toLower(out[i].name), i);
  // The keys hold indices into `out`, so nothing may be moved out of it until the sort is done.
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    const FolderEntry &ea = out[a.second], &eb = out[b.second];
    if (ea.folder != eb.folder) return ea.folder;
    // Names that differ only in case, such as "A" and "a", fall back to their exact spelling,
    // which keeps the order definite.
    return a.first != b.first ? a.first < b.first : ea.name < eb.name;
  });
  std::vector<FolderEntry> sorted;
  sorted.reserve(out.size());
  for (const auto& key : keys) sorted.push_back(std::move(out[key.second]));
  return sorted;
}

}  // namespace gp
