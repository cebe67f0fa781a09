#pragma once
// The scrolling document of the Settings tab: its blocks top to bottom,
// each a gap below the one above, placed by frames for the page's width.
// Headers keep their natural width at the leading margin; every other block
// spans the column between the page margins. An empty card slot takes no
// room and its gap goes with it (unless the slot keeps its place). The last
// block ends a page margin above the bottom. Flipped.
#include <memory>
#include <vector>

#include "app/settingswindow/PageBlock.h"
#include "platform/ui/View.h"

namespace gp {

class SettingsPage : public View {
 public:
  SettingsPage();

  // Appends a block `gap` points below the one before (below the page top
  // for the first).
  void add(std::shared_ptr<PageBlock> block, double gap);
  const std::vector<std::shared_ptr<PageBlock>>& blocks() const { return blocks_; }

  // The height the page needs at `width`.
  double contentHeight(double width) const;
  // Places every block for the page's width now, as layout() does; the
  // blocks' own insides wait for the layout pass.
  void placeBlocks() { place(bounds().size.width, true); }
  void layout() override;

 private:
  // Places every block for `width` (when `apply`) and returns the page height.
  double place(double width, bool apply) const;

  std::vector<std::shared_ptr<PageBlock>> blocks_;
  std::vector<double> gaps_;
};

}  // namespace gp
