#pragma once
// The status-coloured text capsule beside a dot: white text on the status
// fill in solid themes, or text in the status fill on a pale bed of its
// accent in tinted themes. 22 points high, the text 10 points inside.
#include <memory>
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class CapsuleLabel : public View {
 public:
  static constexpr double kHeight = 22;
  static constexpr double kPad = 10;

  explicit CapsuleLabel(WidgetContext& ctx);

  void configure(const std::string& status, const std::string& text);

  const Label& label() const { return *label_; }
  const std::shared_ptr<Layer>& bg() const { return bg_; }

  Size intrinsicContentSize() const override;
  void layout() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  void restyle();

  WidgetContext& ctx_;
  std::shared_ptr<Label> label_;
  std::shared_ptr<Layer> bg_;
  DynamicColor bed_ = DynamicColor::fixed(Color::clear());
};

}  // namespace gp
