/*
 * Arranges a colour plane, a hue strip, a hex field and a row of swatches, and paints a preview of
 * the current colour itself. The panel holds the colour: the plane, strip and swatches are built
 * with it, and typed hex values reach it through userDidPick. colorDidChange brings the parts back
 * in line with the panel, and Tab moves the keyboard focus round them.
 */
#include "platform/ui/ColorChooserView.h"

#include <array>

#include "platform/graphics/ColorHex.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/ColorHueStrip.h"
#include "platform/ui/ColorPanel.h"
#include "platform/ui/ColorPlaneView.h"
#include "platform/ui/ColorSwatchView.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/ViewHost.h"

namespace gp {

namespace {
constexpr double kChooserPadding = 12;
constexpr double kWidth = ColorPanel::kColumns * ColorPanel::kSwatchSize;  // every part's width
constexpr double kPlaneHeight = 136;
constexpr double kHueHeight = 24;
constexpr double kPreviewWidth = 44;
constexpr double kChooserGap = 8;

// The parts' frames in the (flipped) content view, top down.
Rect planeFrame() { return Rect::make(kChooserPadding, kChooserPadding, kWidth, kPlaneHeight); }
// Each frame starts from the one above, so changing one height moves the rest. The plane ends at
// 12 + 136 = 148, the strip runs from 152 to 176 and the preview row starts at 184.
Rect hueFrame() { return Rect::make(kChooserPadding, planeFrame().maxY() + 4, kWidth, kHueHeight); }
Rect previewFrame() {
  return Rect::make(kChooserPadding + 4, hueFrame().maxY() + kChooserGap, kPreviewWidth, SearchField::kHeight);
}
Rect hexFrame() {
  const double x = previewFrame().maxX() + kChooserGap;
  // The field starts at 12 + 4 + 44 + 8 = 68 and ends 4 points short of the parts' right edge,
  // matching the preview's inset on the left.
  return Rect::make(x, previewFrame().minY(), kChooserPadding + kWidth - 4 - x, SearchField::kHeight);
}
Rect swatchesFrame() {
  return Rect::make(kChooserPadding, hexFrame().maxY() + kChooserGap, kWidth, ColorPanel::kSwatchSize);
}
}  // namespace

// The height comes from the lowest part, so a row added below the swatches has to be counted here.
Size ColorChooserView::contentSize() { return {kWidth + 2 * kChooserPadding, swatchesFrame().maxY() + kChooserPadding}; }

ColorChooserView::ColorChooserView(ColorPanel& panel)
    : panel_(panel), plane_(std::make_shared<ColorPlaneView>(panel)), hue_(std::make_shared<ColorHueStrip>(panel)),
      hex_(std::make_shared<SearchField>()), swatches_(std::make_shared<ColorSwatchView>(panel)) {
  setFlipped(true);
  setDrawsContent(true);
  setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  plane_->setFrame(planeFrame());
  hue_->setFrame(hueFrame());
  hex_->setFrame(hexFrame());
  swatches_->setFrame(swatchesFrame());
  plane_->setIdentifier("colorArea");
  hue_->setIdentifier("hueStrip");
  hex_->setIdentifier("hexField");
  swatches_->setIdentifier("recentColors");
  hex_->setShowsSearchIcon(false);
  hex_->setPlaceholder("#RRGGBB");
  hex_->setContinuous(true);
  hex_->setAction([this](Control&) { hexEdited(); });
  addSubview(plane_);
  addSubview(hue_);
  addSubview(hex_);
  addSubview(swatches_);
}

void ColorChooserView::colorDidChange() {
  // The field keeps what the user is typing; it shows the colour again
  // once it loses the keyboard.
  if (!hex_->isEditing()) hex_->setStringValue(hexString(panel_.color()));
  setNeedsDisplay();
  plane_->setNeedsDisplay();
  hue_->setNeedsDisplay();
  swatches_->setNeedsDisplay();
}

void ColorChooserView::panelDidOpen() {
  // The plane takes the keyboard before the refresh, so a hex field left in editing can show the
  // panel's colour again.
  if (host()) host()->makeFirstResponder(plane_.get());
  colorDidChange();
}

void ColorChooserView::hexEdited() {
  // Text that does not parse is ignored, so the panel keeps its colour while a value is half
  // typed.
  if (std::optional<Color> c = colorFromHex(hex_->stringValue())) panel_.userDidPick(*c, true);
}

Rect ColorChooserView::onScreen(const View& part, const Rect& local) const {
  // A part without a host has no place on screen, so callers get an empty rectangle.
  if (local.isEmpty() || !part.host()) return {};
  return part.convertRectToScreen(local);
}

Rect ColorChooserView::swatchRectOnScreen(int index) const {
  return onScreen(*swatches_, swatches_->swatchRect(index));
}
Rect ColorChooserView::planeRectOnScreen() const { return onScreen(*plane_, plane_->area()); }
Rect ColorChooserView::hueRectOnScreen() const { return onScreen(*hue_, hue_->strip()); }

void ColorChooserView::keyDown(const Event& e) {
  const Modifiers others = e.modifiers & (modifier::kCommand | modifier::kControl | modifier::kOption);
  // Only Tab and Shift-Tab are handled here; Tab with Command, Control or Option goes on to View.
  if (e.keyCode != keycode::kTab || others || !host()) {
    View::keyDown(e);
    return;
  }
  const std::array<View*, 4> ring{plane_.get(), hue_.get(), hex_.get(), swatches_.get()};
  std::size_t at = 0;
  while (at < ring.size() && host()->firstResponder() != ring[at]) ++at;
  const bool back = e.modifiers & modifier::kShift;
  // Adding size - 1 steps back without going below zero: from 0, (0 + 3) % 4 = 3. Forward from 3,
  // (3 + 1) % 4 = 0. When no part has the focus, at equals the size and either direction starts at
  // the plane.
  const std::size_t next = at == ring.size() ? 0 : (at + (back ? ring.size() - 1 : 1)) % ring.size();
  host()->makeFirstResponder(ring[next]);
  // Leaving the hex field replaces unfinished text with the panel's colour. This must follow the
  // focus change, as colorDidChange() skips a field that is still being edited.
  if (ring[at == ring.size() ? 0 : at] == hex_.get()) colorDidChange();
}

void ColorChooserView::draw(Painter& painter, const Rect&) {
  const Rect r = previewFrame();
  const Path shape = Path::roundedRect(r, 5);
  painter.fill(shape, panel_.color());
  // The faint dark outline keeps the preview's edge visible when its colour is close to the
  // background.
  painter.stroke(shape, Color::white(0, 0.15), StrokeStyle{});
}

}  // namespace gp
