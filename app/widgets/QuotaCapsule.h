#pragma once
// One quota of the usage header on the chip surface: a label, the
// percentage in its usage tint (not clamped), a small bar (clamped), and
// when the reset time is known a symbol and the time until the reset.
// While clickable (the header shows only one capsule) the pointer is a
// pointing hand over it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/ChipSurface.h"
#include "app/widgets/MicroProgressBar.h"
#include "app/widgets/SymbolView.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class QuotaCapsule : public View {
 public:
  static constexpr double kHeight = 22;
  static constexpr double kInset = 9;
  static constexpr double kSpacing = 5;
  static constexpr double kIconGap = 3;

  QuotaCapsule(WidgetContext& ctx, const std::string& resetSymbol, const std::string& resetAccessibility);

  // False when it shows these values already: nothing changes then.
  bool configure(const std::string& label, int pct, const std::optional<std::string>& reset,
                 const std::optional<std::string>& resetTooltip);

  bool clickable() const { return clickable_; }
  void setClickable(bool on);

  Size intrinsicContentSize() const override;
  void layout() override;
  void updateLayer() override;
  void resetCursorRects() override;

 private:
  std::vector<View*> row() const;
  double gapAfter(const View* v) const { return v == resetIcon_.get() ? kIconGap : kSpacing; }

  WidgetContext& ctx_;
  ChipSurface surface_;
  std::shared_ptr<Label> labelField_;
  std::shared_ptr<Label> pctField_;
  std::shared_ptr<MicroProgressBar> bar_;
  std::shared_ptr<SymbolView> resetIcon_;
  std::shared_ptr<Label> resetField_;
  bool clickable_ = false;
  struct Shown {
    std::string label;
    int pct = 0;
    DynamicColor tint;
    std::optional<std::string> reset, resetTooltip;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

}  // namespace gp
