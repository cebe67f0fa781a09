#pragma once
// The "Caption" card of the Highlights section: the caption style, picked
// from a bar of miniatures; how long the caption stays; and whether it also
// pops on a click into a terminal. With the style "Off" the card folds to
// the style bar alone. It reads the settings when built and after each of
// its own clicks, and writes them through AppSettings. A style pick also
// restarts the ring preview (onStylePicked). Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/settingswindow/SegBar.h"
#include "app/settingswindow/SettingsCard.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/View.h"

namespace gp {

class CaptionCard : public View, public SettingsCard {
 public:
  // With every description on one line; a description that wraps makes the card taller.
  static constexpr double kCollapsedHeight = 120;
  static constexpr double kExpandedHeight = 236;

  explicit CaptionCard(WidgetContext& ctx);

  View& cardView() override { return *this; }
  double heightForWidth(double width) const override;

  // Set by the pane: restarts the ring preview after a style pick.
  std::function<void()> onStylePicked;

  SegBar& styleBar() const { return *styleBar_; }
  SegBar& durationBar() const { return *durationBar_; }
  Switch& clickSwitch() const { return *clickSwitch_; }
  // The views below the style bar, hidden while the style is Off.
  const std::vector<std::shared_ptr<View>>& revealBody() const { return reveal_; }

  void pickStyle(AppSettings::CaptionStyle style);
  void pickDuration(AppSettings::CaptionDuration duration);
  void repaint();
  void layout() override;

 private:
  // Where each part goes in a card `width` wide: the texts wrap and the
  // parts below them move down.
  struct Flow {
    Rect title, subtitle, styleBar, durationTitle, durationNote, durationBar, clickTitle, clickNote, clickSwitch;
    double collapsed = 0, expanded = 0;
  };
  Flow flow(double width) const;

  WidgetContext& ctx_;
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<Label> title_;
  std::shared_ptr<WrappingLabel> subtitle_;
  std::shared_ptr<SegBar> styleBar_, durationBar_;
  std::shared_ptr<Label> durationTitle_, clickTitle_;
  std::shared_ptr<WrappingLabel> durationNote_, clickNote_;
  std::shared_ptr<Switch> clickSwitch_;
  std::vector<std::shared_ptr<View>> reveal_;
  bool expanded_ = true;
};

}  // namespace gp
