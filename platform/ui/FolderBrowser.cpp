/*
 * Holds the state of a file chooser: the open folder, its entries, the selection, and the messages
 * to show. open() is the one way into a folder, and openParent(), activate() and typed() all go
 * through it. An Outcome tells the caller whether the folder changed or a path was chosen.
 */
#include "platform/ui/FolderBrowser.h"

#include <cstring>
#include <filesystem>

#include "platform/foundation/Files.h"

namespace gp {

namespace {
// Turns "/a/b/../c/" into "/a/c"; the size test keeps the root "/" from becoming empty.
std::string normal(const std::string& path) {
  std::string out = std::filesystem::path(path).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string reason(const Error& e) { return e.code != 0 ? std::strerror(e.code) : e.message; }
}  // namespace

FolderBrowser::FolderBrowser(ChooserRules rules, std::string home, FolderReader reader)
    : rules_(std::move(rules)), home_(std::move(home)), reader_(reader ? std::move(reader) : readFolderEntries) {}

// A path that is relative or no folder returns false and leaves the state as it was. A folder that
// can't be read still opens, with no entries and folderError_ set.
bool FolderBrowser::open(const std::string& given) {
  if (given.empty() || given.front() != '/') return false;
  std::string path = normal(given);
  auto info = files::stat(path);
  if (!info || info->kind != files::FileInfo::Kind::Directory) return false;
  folder_ = path;
  selection_.reset();
  folderError_.clear();
  notice_.clear();
  auto read = reader_(path, rules_);
  if (read) {
    entries_ = std::move(*read);
  } else {
    entries_.clear();
    folderError_ = "This folder can't be read: " + reason(read.error()) + ".";
  }
  return true;
}

bool FolderBrowser::openParent() {
  if (folder_.empty() || folder_ == "/") return false;
  std::string parent = std::filesystem::path(folder_).parent_path().string();
  return open(parent.empty() ? "/" : parent);
}

bool FolderBrowser::select(size_t index) {
  if (index >= entries_.size()) return false;
  const FolderEntry& e = entries_[index];
  // A folder can be selected even when it can't be chosen, so that it can be activated.
  if (!e.folder && !e.choosable) return false;
  selection_ = index;
  notice_.clear();
  return true;
}

bool FolderBrowser::moveSelection(int step) {
  if (entries_.empty() || step == 0) return false;
  // Without a selection the walk starts just outside the list: with 5 entries, step 1 goes from -1
  // to 0 and step -1 from 5 to 4. Entries that select() refuses are passed over.
  long i = selection_ ? static_cast<long>(*selection_) : (step > 0 ? -1 : static_cast<long>(entries_.size()));
  for (i += step; i >= 0 && i < static_cast<long>(entries_.size()); i += step)
    if (select(static_cast<size_t>(i))) return true;
  return false;
}

std::optional<std::string> FolderBrowser::choice() const {
  if (selection_) {
    const FolderEntry& e = entries_[*selection_];
    if (e.choosable) return e.path;
    return std::nullopt;
  }
  // With nothing selected, a chooser of folders offers the open folder itself, unless reading it
  // failed.
  if (rules_.folders && !folder_.empty() && folderError_.empty()) return folder_;
  return std::nullopt;
}

FolderBrowser::Outcome FolderBrowser::activate(size_t index) {
  Outcome out;
  if (index >= entries_.size()) return out;
  // A copy, because open() replaces entries_ and a reference would dangle.
  const FolderEntry e = entries_[index];
  if (e.folder) {
    // Only here, on the user's word, is a link to a folder followed.
    out.changed = open(e.path);
    if (!out.changed) notice_ = "“" + e.name + "” can't be opened.";
    return out;
  }
  if (e.choosable) out.chosen = e.path;
  return out;
}

std::string FolderBrowser::resolveTyped(const std::string& raw) const {
  std::string text = raw;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.erase(0, 1);
  if (text.empty()) return {};
  if (text == "~") return normal(home_);
  if (text.rfind("~/", 0) == 0) return normal(files::joinPath(home_, text.substr(2)));
  if (text.front() == '/') return normal(text);
  // A relative name needs an open folder to start from. Something like "~x" also lands here, as
  // only "~" and "~/" mean the home folder.
  if (folder_.empty()) return {};
  return normal(files::joinPath(folder_, text));
}

FolderBrowser::Outcome FolderBrowser::typed(const std::string& text) {
  Outcome out;
  std::string path = resolveTyped(text);
  if (path.empty()) return out;
  auto info = files::stat(path);
  if (!info) {
    notice_ = "“" + text + "” doesn't exist.";
    return out;
  }
  if (info->kind == files::FileInfo::Kind::Directory) {
    // A typed folder is opened and never chosen outright, even when folders are what is being
    // chosen.
    out.changed = open(path);
    return out;
  }
  std::string name(files::baseName(path));
  if (info->kind == files::FileInfo::Kind::Regular && rules_.allowsFileNamed(name)) {
    out.chosen = path;
    return out;
  }
  notice_ = "“" + name + "” can't be chosen here.";
  return out;
}

}  // namespace gp
