#pragma once
// A tab of the bottom tab bar (and a button of the popover's footer, and a
// section pill): a borderless button with a symbol and a small label, in
// the "working" accent on an accent wash when selected, lifted on hover,
// orange in its warning state. The whole tab is one click target. An empty
// symbol name makes a label-only button, an empty label an icon-only one.
#include <memory>
#include <string>

#include "app/widgets/SymbolView.h"
#include "app/widgets/TabStyle.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace gp {

class TabItemButton : public Button {
 public:
  static constexpr double kHeight = 30;
  static constexpr double kSpacing = 5;

  // An empty label makes an icon-only button.
  TabItemButton(WidgetContext& ctx, const std::string& symbol, const std::string& label, int index);

  int index() const { return index_; }
  bool isOn() const { return style_.isOn; }
  void setOn(bool on);
  bool warn() const { return style_.warn; }
  void setWarn(bool on);

  // Recolours from the state, reading the accent afresh.
  void applyStyle();

  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;
  View* hitTest(Point pointInSuperview) override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void viewDidChangeEffectiveAppearance() override;

 protected:
  Label& label() const { return *label_; }

 private:
  bool hasIcon() const;

  WidgetContext& ctx_;
  int index_;
  TabStyle::State style_;
  TabStyle::Colors colors_;
  std::shared_ptr<SymbolView> icon_;
  std::shared_ptr<Label> label_;
};

}  // namespace gp
