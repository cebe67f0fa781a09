#pragma once
// One pill of a bar of section pills: a short label on a rounded wash, in
// the "working" accent on the accent wash when selected, on the card fill
// when hovered, plain otherwise (the colours of TabStyle). The whole pill is
// one click target.
#include <memory>
#include <string>

#include "app/widgets/TabStyle.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace gp {

class SectionPill : public Button {
 public:
  static constexpr double kHeight = 28;
  static constexpr double kCornerRadius = 7;
  static constexpr double kFontSize = 12;

  SectionPill(WidgetContext& ctx, const std::string& text, int index);

  int index() const { return index_; }
  bool isOn() const { return style_.isOn; }
  void setOn(bool on);
  bool isHovering() const { return style_.hovering; }
  const Label& label() const { return *label_; }

  // Recolours from the state, reading the accent afresh.
  void applyStyle();

  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;
  View* hitTest(Point pointInSuperview) override;
  void mouseEntered(const Event&) override;
  void mouseExited(const Event&) override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  WidgetContext& ctx_;
  int index_;
  TabStyle::State style_;
  TabStyle::Colors colors_;
  std::shared_ptr<Label> label_;
};

}  // namespace gp
