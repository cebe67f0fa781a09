#pragma once
// A 48 × 26 miniature of a caption style, drawn in the user's "working"
// colour: a crossed-out frame for Off, otherwise a tiny caption of that look.
#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/View.h"

namespace gp {

class CaptionMini : public View {
 public:
  CaptionMini(WidgetContext& ctx, AppSettings::CaptionStyle style);

  AppSettings::CaptionStyle style() const { return style_; }
  Size intrinsicContentSize() const override { return {48, 26}; }
  void viewDidChangeEffectiveAppearance() override { setNeedsDisplay(); }
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  WidgetContext& ctx_;
  AppSettings::CaptionStyle style_;
};

}  // namespace gp
