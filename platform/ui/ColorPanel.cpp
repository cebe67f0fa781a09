/*
 * Holds the panel's colour twice, as a Color and as an Hsb, and passes each change through show,
 * which stores both and refreshes the content view. User picks then go on to send, which marks the
 * colour as picked and may call the action; setColor stops at show. When the panel goes out, a
 * picked colour moves to the front of the recent ones.
 */
#include "platform/ui/ColorPanel.h"

#include <algorithm>

#include "platform/ui/ColorChooserView.h"

namespace gp {

namespace {
std::vector<Color> startingColors() {
  return {Color::rgb(0.96, 0.26, 0.21), Color::rgb(1.0, 0.6, 0.0),   Color::rgb(1.0, 0.84, 0.0),
          Color::rgb(0.3, 0.69, 0.31),  Color::rgb(0.13, 0.59, 0.95), Color::rgb(0.61, 0.15, 0.69)};
}
}  // namespace

ColorPanel::ColorPanel(Application& app)
    : Panel(app, Rect::make(0, 0, ColorChooserView::contentSize().width, ColorChooserView::contentSize().height),
            windowstyle::kTitled | windowstyle::kClosable),
      recent_(startingColors()) {
  setTitle("Colors");
  setFloatingPanel(true);
  setHidesOnDeactivate(true);
  view_ = std::make_shared<ColorChooserView>(*this);
  setContentView(view_);
  center();
  // Must come after view_ is created, since show calls into it.
  show(color_, hsbFromColor(color_));
}

void ColorPanel::setColor(Color color) {
  // Withdraws an earlier pick, so a colour set by code does not join the recent ones.
  userPicked_ = false;
  show(color, hsbFromColor(color));
}

void ColorPanel::show(Color color, Hsb hsb) {
  color_ = color;
  hsb_ = hsb;
  view_->colorDidChange();
}

Rect ColorPanel::swatchRectOnScreen(int index) const { return view_->swatchRectOnScreen(index); }
Rect ColorPanel::planeRectOnScreen() const { return view_->planeRectOnScreen(); }
Rect ColorPanel::hueRectOnScreen() const { return view_->hueRectOnScreen(); }

void ColorPanel::userDidPick(Color color, bool final) {
  Hsb hsb = hsbFromColor(color);
  // A grey or black reached from a colour keeps that colour's hue, so the
  // strip does not jump back to red.
  if (hsb.s == 0 || hsb.b == 0) hsb.h = hsb_.h;
  // Black fits any saturation, so that is kept too: black picked from h 0.6, s 0.8 is stored as
  // 0.6, 0.8, 0.
  if (hsb.b == 0) hsb.s = hsb_.s;
  show(color, hsb);
  send(final);
}

void ColorPanel::userDidPickHsb(Hsb hsb, bool final) {
  hsb.h = std::clamp(hsb.h, 0.0, 1.0);
  hsb.s = std::clamp(hsb.s, 0.0, 1.0);
  hsb.b = std::clamp(hsb.b, 0.0, 1.0);
  // Stores the given hsb instead of deriving it from the colour, which would lose the hue of a
  // grey.
  show(colorFromHsb(hsb), hsb);
  send(final);
}

void ColorPanel::send(bool final) {
  // Set before the action runs, so an action that calls setColor leaves the flag cleared.
  userPicked_ = true;
  if (action_ && (continuous_ || final)) action_(color_);
}

void ColorPanel::didOrderIn() {
  Panel::didOrderIn();
  view_->panelDidOpen();
}

void ColorPanel::didOrderOut() {
  Panel::didOrderOut();
  if (!userPicked_) return;
  userPicked_ = false;
  // Erasing first avoids duplicates: picking one of six leaves five, then six again; a new colour
  // makes seven and the oldest drops off.
  std::erase(recent_, color_);
  recent_.insert(recent_.begin(), color_);
  if (recent_.size() > static_cast<std::size_t>(kColumns)) recent_.resize(kColumns);
  view_->colorDidChange();
}

}  // namespace gp
