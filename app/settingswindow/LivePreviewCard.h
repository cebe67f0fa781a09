#pragma once
// The list preview at the top of the Display section: three made-up
// sessions drawn by the session list's own row cell, so every display
// setting below it (labels, gauges, colours, sort order) shows at once.
// While the tab is in view it hears every settings change and draws the
// rows again; a change that names a display setting also flashes the part
// of a row that setting affects (the first row whose part has a size), or
// the whole rows area when no row shows it. Rendering reads the settings
// afresh each time: the card keeps no copy. Main thread only.
#include <memory>
#include <optional>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/PreviewFlashOverlay.h"
#include "app/settingswindow/SettingsCard.h"
#include "app/shell/ChildCell.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class LivePreviewCard : public View, public SettingsCard {
 public:
  static constexpr double kRowHeight = 54;
  static constexpr double kHeight = 204;  // header, three rows, bottom margin (the hint beside the title)
  static constexpr double kRowsTop = 34;  // the hint beside the title; below it, the rows follow it down
  static constexpr double kFlashRadius = 6;

  explicit LivePreviewCard(WidgetContext& ctx);

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;
  void cardDidAppear() override { startObserving(); }
  void cardDidDisappear() override { stopObserving(); }

  // Renders without a flash, then hears every settings change (once, however
  // often called) until stopObserving().
  void startObserving();
  void stopObserving();
  bool isObserving() const { return observer_.isActive(); }
  // Configures the rows from the settings; a key also flashes what it changed.
  void render(std::optional<AppSettings::DisplayKey> changed);
  // The sample rows in the order the list would show them.
  std::vector<SessionRow> ordered() const;

  const std::vector<std::shared_ptr<ChildCell>>& cells() const { return cells_; }
  View& rowsBox() const { return *rowsBox_; }
  PreviewFlashOverlay& overlay() const { return *overlay_; }

  void layout() override;

 private:
  // Whether the hint fits on the title's line of a card `width` wide; where
  // it does not, it wraps below the title and the rows start below it.
  bool hintBesideTitle(double width) const;
  double rowsTop(double width) const;

  WidgetContext& ctx_;
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<WrappingLabel> hint_;
  std::shared_ptr<View> rowsBox_;
  std::shared_ptr<PreviewFlashOverlay> overlay_;
  std::vector<std::shared_ptr<ChildCell>> cells_;
  ObserverToken observer_;
  WeakPtrFactory<LivePreviewCard> weak_{this};  // last
};

}  // namespace gp
