#pragma once
// One theme in the theme chooser: its name, an "in use" mark, its
// description (wrapped, never cut: a narrow card grows taller) and a
// miniature of its look. A click calls onClick; the card never changes its
// own selection.
#include <functional>
#include <memory>

#include "app/settings/ThemeSpec.h"
#include "app/settingswindow/ThemeSwatch.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class ThemeChoiceCard : public View {
 public:
  static constexpr double kHeight = 100;  // with the description on one line

  // The height the card needs at `width`: taller by each further line of the description.
  double heightForWidth(double width) const;

  ThemeChoiceCard(WidgetContext& ctx, const ThemeSpec& theme, bool selected);

  std::function<void()> onClick;
  const std::string& themeID() const { return id_; }
  bool isSelected() const { return selected_; }
  Label& name() const { return *name_; }
  Label& check() const { return *check_; }
  ThemeSwatch& swatch() const { return *swatch_; }

  void layout() override;
  void updateLayer() override;

 private:
  WidgetContext& ctx_;
  std::string id_;
  bool selected_;
  std::shared_ptr<Label> name_, check_;
  std::shared_ptr<WrappingLabel> blurb_;
  std::shared_ptr<ThemeSwatch> swatch_;
};

}  // namespace gp
