#pragma once
// A miniature of a theme: its base, one card edged the theme's way (hairline
// or soft shadow at half size), three status dots and a status capsule, all
// in the theme's own colours (never the user's), for the appearance shown.
#include "app/settings/ThemeSpec.h"
#include "platform/ui/View.h"

namespace gp {

class ThemeSwatch : public View {
 public:
  static constexpr double kHeight = 44;

  explicit ThemeSwatch(ThemeSpec theme);

  const ThemeSpec& theme() const { return theme_; }
  Size intrinsicContentSize() const override { return {-1, kHeight}; }
  void viewDidChangeEffectiveAppearance() override { setNeedsDisplay(); }
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  ThemeSpec theme_;
};

}  // namespace gp
