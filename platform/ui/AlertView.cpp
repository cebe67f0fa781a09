/*
 * Paints the alert from the strings, button rectangles and highlight kept in AlertWindow, and
 * turns clicks and the Return key into its press(). A click spans two events: mouseDown stores the
 * button under the pointer as the window's highlighted index, and mouseUp compares against it.
 * Drawing and hit testing share the window's one set of rectangles.
 */
#include "platform/ui/AlertView.h"

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/AlertWindow.h"

namespace gp {

namespace {
constexpr DynamicColor kText{Color::white(0.1), Color::white(0.92)};
constexpr DynamicColor kButton{Color::white(1), Color::white(0.35)};
constexpr DynamicColor kButtonBorder{Color::white(0, 0.2), Color::white(1, 0.2)};
constexpr DynamicColor kDefaultButton{Color::rgb(0.2, 0.45, 0.95), Color::rgb(0.25, 0.5, 0.95)};
}  // namespace

AlertView::AlertView(AlertWindow& window) : window_(window) {
  setDrawsContent(true);
  setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
}

void AlertView::mouseDown(const Event& e) { window_.setHighlightedButton(window_.buttonAt(e.locationInHost)); }

void AlertView::mouseUp(const Event& e) {
  // Read before the reset below, which would otherwise lose the button the press began on.
  int down = window_.highlightedButton();
  window_.setHighlightedButton(-1);
  // Releasing outside the button, or over another one, cancels the click; -1 means the press began
  // on no button.
  if (down >= 0 && window_.buttonAt(e.locationInHost) == down) window_.press(down);
}

void AlertView::keyDown(const Event& e) {
  if (e.keyCode == keycode::kReturn) {
    window_.press(0);
    return;
  }
  View::keyDown(e);
}

void AlertView::draw(Painter& painter, const Rect&) {
  // Unflipped: y grows upwards and text is placed by its bottom-left corner.
  double width = bounds().size.width - 2 * AlertWindow::kPadding;
  // The running lower edge of the text. In a 140 high view it starts at 120; a 16 high message
  // goes at 104, the gap leaves 96, and a 28 high informative text goes at 68, one padding above
  // the buttons' top at 48.
  double top = bounds().size.height - AlertWindow::kPadding;
  TextLayoutOptions options;
  options.width = width;
  if (!window_.message_.empty()) {
    TextLayout message(window_.message_, {FontDescriptor::system(13, FontWeight::Bold), resolve(kText)}, options);
    top -= message.size().height;
    painter.drawText(message, {AlertWindow::kPadding, top});
    top -= 8;
  }
  if (!window_.informative_.empty()) {
    TextLayout info(window_.informative_, {FontDescriptor::system(11), resolve(kText)}, options);
    top -= info.size().height;
    painter.drawText(info, {AlertWindow::kPadding, top});
  }
  for (int i = 0; i < static_cast<int>(window_.buttons_.size()); ++i) {
    Rect r = window_.buttonRect(i);
    bool isDefault = i == 0;
    Color fill = resolve(isDefault ? kDefaultButton : kButton);
    if (i == window_.highlightedButton()) fill = fill.withAlpha(0.7);
    painter.fill(Path::roundedRect(r, 6), fill);
    if (!isDefault) painter.stroke(Path::roundedRect(r, 6), resolve(kButtonBorder), StrokeStyle{});
    TextLayout title(window_.buttons_[i], {FontDescriptor::system(13), isDefault ? Color::white(1) : resolve(kText)});
    painter.drawText(title, {r.midX() - title.size().width / 2, r.midY() - title.size().height / 2});
  }
}

}  // namespace gp
