#pragma once
// A debugging aid for the desktop app watcher: while a person has put the
// request file into the data directory, each desktop-app window's
// accessibility tree is written out as text whenever it changed, cycling
// through six files per window so a few recent states can be compared. The
// dumps copy what the window shows, so they are readable by their owner only.
// Scan queue only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/system/AXElement.h"

namespace gp {

class Accessibility;

class DesktopTreeDump {
 public:
  static constexpr const char* kRequestFile = "design-ax-dump.request";
  static constexpr int kFilesPerWindow = 6;
  static constexpr int kMaxDepth = 60;
  static constexpr std::size_t kMaxLines = 3000;

  DesktopTreeDump(const Accessibility& accessibility, std::string dataDir);

  // Writes the window's tree to its next file when the request file exists
  // and the tree differs from the one last written for this window. A failed
  // write is dropped: the dump is only an aid.
  void dumpIfAsked(const AXElement& window, std::uint32_t wid, bool isDesign, double now);

  // The tree as lines: depth blanks, the role, then the non-empty texts.
  std::vector<std::string> treeLines(const AXElement& window) const;
  // "design-tree-<wid>-<index>.txt" in the data directory.
  std::string path(std::uint32_t wid, int index) const;

 private:
  void walk(const AXElement& element, int depth, std::vector<std::string>& lines) const;
  std::string line(const AXElement& element, int depth) const;

  const Accessibility& ax_;
  std::string dataDir_;
  std::map<std::uint32_t, int> nextIndex_;          // never pruned: a window's cycle goes on
  std::map<std::uint32_t, std::string> lastBody_;
};

}  // namespace gp
