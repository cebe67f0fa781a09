#pragma once
// What a file chooser shows of one folder: its entries without the hidden
// ones, folders first, then by name without regard to case, each marked with
// whether the chooser's rules let the user choose it. Links are shown as
// links; their targets are only looked at to tell a folder from a file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

struct ChooserRules {
  bool files = true;
  bool folders = false;
  // Extensions without the dot, compared without case; empty: any file.
  std::vector<std::string> fileTypes;

  bool allowsFileNamed(std::string_view name) const;
};

struct FolderEntry {
  std::string name;
  std::string path;      // the folder's path joined with the name (a link stays a link)
  bool folder = false;   // a folder, or a link to one
  bool link = false;
  bool choosable = false;
};

Expected<std::vector<FolderEntry>> readFolderEntries(const std::string& folder, const ChooserRules& rules);

// How a chooser reads a folder: readFolderEntries, or a stand-in in tests.
using FolderReader = std::function<Expected<std::vector<FolderEntry>>(const std::string&, const ChooserRules&)>;

}  // namespace gp
