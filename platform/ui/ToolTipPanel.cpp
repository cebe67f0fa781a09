/*
 * Builds a clear window whose content is a rounded plate holding one wrapping label. The label
 * both measures and shows the text: setText() passes the text to it through sizeFor(), then fits
 * the window and the label to the result.
 */
#include "platform/ui/ToolTipPanel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"
#include "platform/ui/SystemColors.h"

namespace gp {

namespace {
constexpr DynamicColor kPlate{Color::rgb(0.97, 0.97, 0.96), Color::rgb(0.17, 0.17, 0.18)};
constexpr DynamicColor kRim{Color::white(0, 0.16), Color::white(1, 0.16)};

// The rounded plate under the text.
class ToolTipPlate : public View {
 public:
  ToolTipPlate() { layer()->name = "toolTip"; }
  void updateLayer() override {
    Appearance a = effectiveAppearance();
    layer()->backgroundColor = kPlate.resolve(a);
    layer()->borderColor = kRim.resolve(a);
    // One device pixel: 0.5 points at a scale of 2. Scales below 1 count as 1.
    layer()->borderWidth = 1 / std::max(1.0, backingScale());
    layer()->cornerRadius = ToolTipPanel::kCornerRadius;
  }
};
}  // namespace

ToolTipPanel::ToolTipPanel(Application& app)
    : Panel(app, Rect{0, 0, 1, 1}, windowstyle::kBorderless | windowstyle::kNonactivatingPanel) {
  setLevel(windowlevel::kPopUpMenu + 1);
  setOpaque(false);
  setBackgroundColor(DynamicColor::fixed(Color::clear()));
  setHasShadow(false);
  setIgnoresMouseEvents(true);
  setHidesOnDeactivate(false);
  setTitle("Tooltip");
  auto plate = std::make_shared<ToolTipPlate>();
  label_ = std::make_shared<Label>();
  label_->layer()->name = "toolTipText";
  label_->setFont(FontDescriptor::system(kFontSize));
  label_->setTextColor(colors::kLabel);
  label_->setWraps(true);
  // Wraps at 286 points, which leaves 7 of padding on each side of the 300.
  label_->setPreferredMaxLayoutWidth(kMaxWidth - 2 * kPaddingX);
  plate->addSubview(label_);
  setContentView(plate);
}

const std::string& ToolTipPanel::text() const { return label_->text(); }

// Measuring puts the text into the label, so text() returns it afterwards.
Size ToolTipPanel::sizeFor(const std::string& text) {
  label_->setText(text);
  Size s = label_->intrinsicContentSize();
  // A label of 100.3 by 13.2 gives a plate of 115 by 22.
  double w = std::min(std::ceil(s.width), kMaxWidth - 2 * kPaddingX);
  return {w + 2 * kPaddingX, std::ceil(s.height) + 2 * kPaddingY};
}

void ToolTipPanel::setText(const std::string& text) {
  Size plate = sizeFor(text);
  Rect f = frame();
  // With y up, a top edge at 500 and a height of 22 put the origin at 478.
  setFrame(Rect::make(f.minX(), f.maxY() - plate.height, plate.width, plate.height));
  label_->setFrame(Rect::make(kPaddingX, kPaddingY, plate.width - 2 * kPaddingX, plate.height - 2 * kPaddingY));
}

}  // namespace gp
