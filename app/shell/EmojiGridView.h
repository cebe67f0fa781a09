#pragma once
// The picker's grid: sections (recent emoji, each category, or the search
// results), each an upper-case title over rows of seven emoji cells. A
// reload rebuilds every cell at fixed frames for the given width and notes
// where each section starts, so a category button can scroll to it.
// Flipped: y grows downwards.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class EmojiGridView : public View {
 public:
  static constexpr int kColumns = 7;
  static constexpr double kCell = 34;       // row height
  static constexpr double kPad = 8;         // inset
  static constexpr double kSectionHeader = 22;
  static constexpr double kSectionGap = 6;  // after a section's last row
  static constexpr double kEmptyHeight = 16;

  struct Section {
    std::string name;
    std::vector<std::string> emojis;
  };

  // The settings must outlive the grid.
  explicit EmojiGridView(const AppSettings& settings);

  std::function<void(const std::string&)> onPick;

  void reload(const std::vector<Section>& sections, double width);
  // The y of each shown section's top; an empty section is not shown.
  const std::map<std::string, double>& sectionOffsets() const { return sectionOffsets_; }

 private:
  const AppSettings& settings_;
  std::map<std::string, double> sectionOffsets_;
  WeakPtrFactory<EmojiGridView> weak_{this};  // last
};

}  // namespace gp
