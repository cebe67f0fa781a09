#pragma once
// One quota of the usage header on the chip surface: a label, the
// percentage in its usage tint (not clamped), a small bar (clamped), and
// when the reset time is known a symbol and the time until the reset.
// While clickable (the header shows only one capsule) the pointer is a
// pointing hand over it.
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/MicroProgressBar.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class QuotaCapsule : public View {
 public:
  static constexpr double kHeight = 22;
  static constexpr double kInset = 9;
  static constexpr double kSpacing = 5;
  static constexpr double kIconGap = 3;

  QuotaCapsule(WidgetContext& ctx, const std::string& resetSymbol, std::string resetAccessibility);

  void configure(const std::string& label, int pct, const std::optional<std::string>& reset,
                 const std::optional<std::string>& resetTooltip);

  bool clickable() const { return clickable_; }
  void setClickable(bool on);

  const Label& labelField() const { return *labelField_; }
  const Label& pctField() const { return *pctField_; }
  const MicroProgressBar& bar() const { return *bar_; }
  const ImageView& resetIcon() const { return *resetIcon_; }
  const Label& resetField() const { return *resetField_; }
  const std::string& resetAccessibility() const { return resetAccessibility_; }

  Size intrinsicContentSize() const override;
  void layout() override;
  void resetCursorRects() override;
  void viewDidChangeEffectiveAppearance() override;

 private:
  std::vector<View*> row() const;
  void restyle();

  WidgetContext& ctx_;
  std::shared_ptr<Layer> glow_;
  std::shared_ptr<Layer> bg_;
  std::shared_ptr<Label> labelField_;
  std::shared_ptr<Label> pctField_;
  std::shared_ptr<MicroProgressBar> bar_;
  std::shared_ptr<ImageView> resetIcon_;
  std::shared_ptr<Label> resetField_;
  std::string resetAccessibility_;
  bool clickable_ = false;
};

}  // namespace gp
