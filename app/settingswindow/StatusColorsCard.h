#pragma once
// The "Status colors" card of the Display section: palette cards that
// colour all six statuses in one click, and a Custom area that folds open
// to a chip per status and, for the chip being edited, a row of preset
// swatches, a rainbow swatch that opens the colour panel and a reset.
//
// The card keeps no colours: every repaint reads each status's effective
// colour and the theme's own from the settings, and every change is written
// through AppSettings. Which palette shows as in use is decided once when the
// card is built (the first palette matching the stored colours, "Follow
// theme" first) and afterwards by the card's own clicks. The Custom area has
// three heights: closed, with its chips, and editing one status.
// Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settingswindow/ColorSwatch.h"
#include "app/settingswindow/SettingsCard.h"
#include "app/settingswindow/StatusChip.h"
#include "app/settingswindow/StatusColorPalettes.h"
#include "app/settingswindow/ThemeCard.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class Application;

class StatusColorsCard : public View, public SettingsCard {
 public:
  static constexpr double kHeader = 46;  // the least: a subtitle of more lines makes it taller
  static constexpr double kPaletteRow = 62;
  static constexpr double kCustomClosed = 46;
  static constexpr double kCustomChips = 128;
  static constexpr double kCustomEditing = 206;

  StatusColorsCard(WidgetContext& ctx, Application& app);

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;

  // The palette in use (an index into the palettes), none for Custom.
  std::optional<int> selection() const { return selection_; }
  // The palette in use by name, "Custom" when none: the theme chooser's line.
  std::string selectionName() const;
  bool customExpanded() const { return customExpanded_; }
  std::optional<SessionStatus> editingStatus() const { return editing_; }
  // Called after every repaint (the theme chooser refreshes its line).
  std::function<void()> onRepaint;

  // The user's actions.
  void paletteClicked(int index);
  void customHeaderClicked();
  void chipClicked(SessionStatus status);
  void presetClicked(SessionStatus status, const Color& color);
  void colorPanelChanged(const Color& color);
  void resetEditingStatus();
  void openColorPanel();

  const std::vector<std::shared_ptr<ThemeCard>>& paletteCards() const { return paletteCards_; }
  StatusChip& chip(SessionStatus status) const { return *chips_.at(status); }
  View& customArea() const { return *custom_; }
  View& customHeader() const { return *customHeader_; }
  Label& customCheck() const { return *customCheck_; }
  Label& chevron() const { return *chevron_; }
  const std::vector<std::shared_ptr<View>>& customStrip() const { return strip_; }
  View& editor() const { return *editor_; }
  Label& editorTitle() const { return *editorTitle_; }
  // The editor's swatches, presets first and the rainbow last.
  const std::vector<std::shared_ptr<ColorSwatch>>& swatches() const { return swatches_; }
  Button& resetButton() const { return *reset_; }

  void repaint();
  void layout() override;
  void updateLayer() override;

 private:
  double customHeight() const;
  // Where the palettes start in a card `width` wide, and where they end.
  double headerHeight(double width) const;
  double paletteGridHeight(double width) const;
  void rebuildEditor(SessionStatus status);
  void changed(bool heightMayChange);

  WidgetContext& ctx_;
  Application& app_;
  int paletteCount_ = 0;
  std::optional<int> selection_;
  bool customExpanded_ = false;
  std::optional<SessionStatus> editing_;

  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<WrappingLabel> subtitle_;
  std::vector<std::shared_ptr<ThemeCard>> paletteCards_;
  std::shared_ptr<View> custom_, customHeader_;
  std::shared_ptr<Label> customTitle_, customCheck_, chevron_;
  std::vector<std::shared_ptr<View>> strip_;
  std::map<SessionStatus, std::shared_ptr<StatusChip>> chips_;
  std::shared_ptr<View> editor_, swatchRow_;
  std::shared_ptr<Label> editorTitle_;
  std::vector<std::shared_ptr<ColorSwatch>> swatches_;
  std::shared_ptr<Button> reset_;
  // The card's closures and the colour panel's action reach it through this,
  // so a click arriving after the card is gone does nothing.
  WeakPtrFactory<StatusColorsCard> weak_{this};  // last
};

}  // namespace gp
