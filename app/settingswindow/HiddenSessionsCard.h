#pragma once
// The hidden projects at the top of the Settings tab: a "Hidden · n" header
// (with "Restore All" when more than one is hidden) and a card per folder,
// in path order, each with its badge, name, path and a "Restore" button.
// With nothing hidden the area takes no height. It holds nothing of its
// own: every rebuild reads the hidden set, and it rebuilds when the tab
// comes into view, on every settings change while shown, and after its
// own restores. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/settingswindow/SettingsCard.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class Button;
class Label;

class HiddenSessionsCard : public View, public SettingsCard {
 public:
  static constexpr double kHeaderHeight = 20;
  static constexpr double kRowHeight = 54;
  static constexpr double kSpacing = 8;
  static constexpr double kBottom = 12;

  // `home` is shown as "~" at the start of a path.
  HiddenSessionsCard(WidgetContext& ctx, std::string home);

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;
  void cardDidAppear() override { rebuild(); }
  void settingsDidChange() override { rebuildSoon(); }

  void rebuild();
  // What shows, for tests: the folders in order, the header's text, and the
  // buttons ("Restore All" is null while one folder or none is hidden).
  const std::vector<std::string>& folders() const { return folders_; }
  Label* header() const { return header_.get(); }
  Button* restoreAll() const { return restoreAll_.get(); }
  View& folderCard(std::size_t index) const { return *cards_.at(index); }
  void layout() override;

 private:
  void rebuildSoon();

  WidgetContext& ctx_;
  std::string home_;
  std::vector<std::string> folders_;
  std::shared_ptr<Label> header_;
  std::shared_ptr<Button> restoreAll_;
  std::vector<std::shared_ptr<View>> cards_;
  WeakPtrFactory<HiddenSessionsCard> weak_{this};  // last
};

}  // namespace gp
