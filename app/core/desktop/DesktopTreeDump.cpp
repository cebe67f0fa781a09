/*
 * Writes a window's accessibility tree to a text file while a request file lies in the data
 * folder. Each call walks the tree into indented lines, joins them and compares the text with the
 * last one for that window, so an unchanged tree writes nothing. The files of a window are reused
 * in turn.
 */
#include "app/core/desktop/DesktopTreeDump.h"

#include <cmath>

#include "app/core/desktop/DesktopTreeSearch.h"
#include "platform/foundation/Files.h"
#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"

namespace gp {
namespace {

// The attributes a line shows, in this order, each named without its "AX".
constexpr const char* kShown[] = {ax::Subrole, ax::Title, ax::Description, ax::Value,
                                  ax::DOMIdentifier, ax::DOMClassList};

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace

DesktopTreeDump::DesktopTreeDump(const Accessibility& accessibility, std::string dataDir)
    : ax_(accessibility), dataDir_(std::move(dataDir)) {}

std::string DesktopTreeDump::path(std::uint32_t wid, int index) const {
  return files::joinPath(dataDir_, "design-tree-" + std::to_string(wid) + "-" +
                                       std::to_string(index) + ".txt");
}

std::string DesktopTreeDump::line(const AXElement& element, int depth) const {
  DesktopTreeSearch search(ax_);
  // One space per level: a button titled Send at depth 2 reads "  AXButton | Title=Send" when it
  // has no other shown attribute.
  std::string out(static_cast<std::size_t>(depth), ' ');
  out += search.stringAttr(element, ax::Role).value_or("?");
  for (const char* name : kShown) {
    auto value = search.stringAttr(element, name);
    if (!value) continue;
    out += " | ";
    out += std::string_view(name).substr(2);
    out += '=';
    out += *value;
  }
  return out;
}

void DesktopTreeDump::walk(const AXElement& element, int depth, std::vector<std::string>& lines) const {
  // Parents come before their children, and the line count covers the whole walk, so at the limit
  // the rest of the tree is dropped wherever the walk stands.
  if (depth > kMaxDepth || lines.size() >= kMaxLines) return;
  lines.push_back(line(element, depth));
  for (const AXElement& child : DesktopTreeSearch(ax_).children(element)) {
    walk(child, depth + 1, lines);
  }
}

std::vector<std::string> DesktopTreeDump::treeLines(const AXElement& window) const {
  std::vector<std::string> lines;
  walk(window, 0, lines);
  return lines;
}

void DesktopTreeDump::dumpIfAsked(const AXElement& window, std::uint32_t wid, bool isDesign,
                                  double now) {
  // lstat does not follow links, so a link under the request's name asks for nothing.
  auto request = files::lstat(files::joinPath(dataDir_, kRequestFile));
  if (!request || request->kind != files::FileInfo::Kind::Regular) return;
  auto lines = treeLines(window);
  std::string body = joinLines(lines);
  // The header is left out of the comparison, since its time would make nearly every dump look
  // new.
  auto last = lastBody_.find(wid);
  if (last != lastBody_.end() && last->second == body) return;
  lastBody_[wid] = body;

  const int index = nextIndex_.count(wid) ? nextIndex_[wid] : 0;
  std::string text = "[" + std::to_string(static_cast<long long>(std::trunc(now))) +
                     "] wid=" + std::to_string(wid) + " isDesign=" + (isDesign ? "true" : "false") +
                     " nodes=" + std::to_string(lines.size()) + "\n" + body;
  // What other applications show stays readable by the user alone, and never
  // goes through a link or into a folder that is not ours.
  files::WriteOptions options = files::WriteOptions::inPrivateFolder(dataDir_);
  options.mode = 0600;
  (void)files::writeAtomic(path(wid, index), text, options);
  // Wraps round to overwrite the oldest file: with 3 files the indexes would run 0, 1, 2, 0.
  nextIndex_[wid] = (index + 1) % kFilesPerWindow;
}

}  // namespace gp
