#pragma once
// A one-line label whose text, when wider than the label by more than a
// point, scrolls sideways in an endless loop while its row is hovered: the
// text and a copy 44 points after it slide left together at 42 points a
// second, linearly, so when the loop restarts the copy stands where the text
// began. At rest (not hovered, or the text fits) the text sits at the
// leading edge and is cut at the label's edges. Layout decides between the
// two, so a width change starts or stops the scrolling too; a new text
// restarts it from the beginning.
#include <memory>

#include "app/widgets/WidgetContext.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class MarqueeLabel : public View {
 public:
  static constexpr double kGap = 44;    // from the end of the text to its copy
  static constexpr double kSpeed = 42;  // points per second
  static constexpr const char* kAnimationKey = "marquee";

  explicit MarqueeLabel(WidgetContext& ctx);

  const FontDescriptor& font() const { return field_->font(); }
  void setFont(const FontDescriptor& font);
  const AttributedString& attributedText() const { return text_; }
  // An equal text changes nothing (a loop under way keeps running).
  void setAttributedText(AttributedString text);
  void setHovered(bool on);
  bool isHovering() const { return hovering_; }

  // No width of its own; the height of one line.
  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  std::shared_ptr<Label> field_;
  std::shared_ptr<Label> clone_;
  AttributedString text_;
  bool hovering_ = false;
  bool scrolling_ = false;
  bool restart_ = false;  // the text changed: a loop under way starts over
};

}  // namespace gp
