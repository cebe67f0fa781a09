#pragma once
// The colour panel's content: the saturation and brightness area, the hue
// strip, the preview and the "#RRGGBB" field, and the recent colours, from
// the top down. Tab and Shift-Tab go round the four; the field takes a
// colour as soon as it reads as six hex digits and shows the panel's colour
// again when it loses the keyboard.
#include <memory>

#include "platform/ui/View.h"

namespace gp {

class ColorPanel;
class ColorPlaneView;
class ColorHueStrip;
class ColorSwatchView;
class SearchField;

class ColorChooserView : public View {
 public:
  static Size contentSize();

  explicit ColorChooserView(ColorPanel& panel);

  // The panel's colour changed (in code or by a pick): redraw every part.
  void colorDidChange();
  // The panel came up: the area takes the keyboard.
  void panelDidOpen();

  Rect swatchRectOnScreen(int index) const;
  Rect planeRectOnScreen() const;
  Rect hueRectOnScreen() const;

  ColorPlaneView& plane() const { return *plane_; }
  ColorHueStrip& hueStrip() const { return *hue_; }
  SearchField& hexField() const { return *hex_; }
  ColorSwatchView& recentColors() const { return *swatches_; }

  void keyDown(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  Rect onScreen(const View& part, const Rect& local) const;
  void hexEdited();

  ColorPanel& panel_;
  std::shared_ptr<ColorPlaneView> plane_;
  std::shared_ptr<ColorHueStrip> hue_;
  std::shared_ptr<SearchField> hex_;
  std::shared_ptr<ColorSwatchView> swatches_;
};

}  // namespace gp
