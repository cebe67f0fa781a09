#pragma once
// The card of the Theme section: every built-in theme as a card (two to a
// row, the one in use marked as it was when the card was built), then a
// line naming the status-colour palette in force with a "Change" button.
// It changes no setting itself: a theme click goes to onPick, the button
// to onEditColors. The line follows every settings change while shown.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settingswindow/SettingsCard.h"
#include "app/settingswindow/ThemeChoiceCard.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class ThemeChooserCard : public View, public SettingsCard {
 public:
  static constexpr double kLineHeight = 40;

  explicit ThemeChooserCard(WidgetContext& ctx);

  std::function<void(const std::string&)> onPick;
  std::function<std::string()> currentPaletteName;
  std::function<void()> onEditColors;

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;
  void cardDidAppear() override { refreshPaletteLine(); }
  void settingsDidChange() override { refreshPaletteLine(); }

  void refreshPaletteLine();
  const std::vector<std::shared_ptr<ThemeChoiceCard>>& choices() const { return choices_; }
  Label& lineLabel() const { return *lineLabel_; }
  WrappingLabel& subtitle() const { return *subtitle_; }
  Button& changeButton() const { return *change_; }

  void layout() override;
  void updateLayer() override;

 private:
  // Where the choices start for a card `width` wide (the subtitle wraps).
  double gridTop(double width) const;
  // The height of row `row` of choices (two to a row) in a card `width` wide.
  double rowHeight(std::size_t row, double width) const;

  WidgetContext& ctx_;
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<WrappingLabel> subtitle_;
  std::vector<std::shared_ptr<ThemeChoiceCard>> choices_;
  std::shared_ptr<View> line_;
  std::shared_ptr<Label> lineLabel_;
  std::shared_ptr<Button> change_;
};

}  // namespace gp
