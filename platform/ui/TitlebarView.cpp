/*
 * Draws a window's title strip and runs its buttons. refresh() makes or drops buttons to match the
 * window's style bits, then asks for layout and redraw; layout() places the buttons that exist
 * along both edges in the application's order. A button remembers its press until the release, and
 * only then asks the window to act. Colours are resolved while drawing, from the pairs below.
 */
#include "platform/ui/TitlebarView.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
constexpr DynamicColor kBarFill{Color::white(0.92), Color::white(0.2)};
constexpr DynamicColor kTitleText{Color::white(0.15), Color::white(0.9)};
// A faint tile that shows on light and dark window backgrounds alike, and a
// glyph in the label colour.
constexpr DynamicColor kButtonFill{Color::white(0, 0.10), Color::white(1, 0.16)};
constexpr DynamicColor kButtonPressedFill{Color::white(0, 0.22), Color::white(1, 0.30)};
constexpr DynamicColor kGlyph{Color::white(0, 0.72), Color::white(1, 0.82)};
constexpr double kButtonInset = 8;
constexpr double kButtonSpacing = 6;
constexpr double kGlyphHalf = 3.5;  // half the glyph's width
constexpr double kGlyphLine = 1.5;
}  // namespace

TitlebarButton::TitlebarButton(Window& window, Kind kind) : window_(window), kind_(kind) {
  setFlipped(true);
  setDrawsContent(true);
  setIdentifier(kind == Kind::Close ? "window.close" : "window.minimize");
}

void TitlebarButton::mouseDown(const Event&) {
  pressed_ = true;
  setNeedsDisplay();
}

// A click counts only if the press began on this button and the release falls within its bounds,
// so dragging off before letting go cancels it. The test uses the square bounds, not the round
// tile.
void TitlebarButton::mouseUp(const Event& e) {
  bool wasPressed = pressed_;
  pressed_ = false;
  setNeedsDisplay();
  if (!wasPressed || !bounds().contains(convertPointFrom(e.locationInHost, nullptr))) return;
  if (kind_ == Kind::Close)
    window_.performClose();
  else
    window_.performMinimize();
}

void TitlebarButton::draw(Painter& painter, const Rect&) {
  painter.fill(Path::ellipse(bounds()), resolve(pressed_ ? kButtonPressedFill : kButtonFill));
  const Point c{bounds().midX(), bounds().midY()};
  const double h = kGlyphHalf;
  Path glyph;
  if (kind_ == Kind::Close) {
    // In an 18-point tile the centre is 9, so both strokes run from 5.5 to 12.5; the round caps
    // add 0.75 at each end.
    glyph.moveTo({c.x - h, c.y - h}).lineTo({c.x + h, c.y + h});
    glyph.moveTo({c.x - h, c.y + h}).lineTo({c.x + h, c.y - h});
  } else {
    glyph.moveTo({c.x - h, c.y}).lineTo({c.x + h, c.y});
  }
  StrokeStyle style;
  style.lineWidth = kGlyphLine;
  style.cap = LineCap::Round;
  painter.stroke(glyph, resolve(kGlyph), style);
}

TitlebarView::TitlebarView(Window& window) : window_(window) {
  setFlipped(true);
  setDrawsContent(true);
  setIdentifier("window.titlebar");
  // The window must already be able to answer for its style when the strip is built.
  refresh();
}

void TitlebarView::refresh() {
  // Acts only where the need has changed, so a button that is still wanted keeps its object and
  // its pressed state.
  auto want = [&](std::shared_ptr<TitlebarButton>& button, TitlebarButton::Kind kind, WindowStyleMask bit) {
    bool needed = window_.hasStyle(bit);
    if (needed && !button) {
      button = std::make_shared<TitlebarButton>(window_, kind);
      addSubview(button);
    } else if (!needed && button) {
      button->removeFromSuperview();
      button.reset();
    }
  };
  want(close_, TitlebarButton::Kind::Close, windowstyle::kClosable);
  want(minimize_, TitlebarButton::Kind::Minimize, windowstyle::kMinimizable);
  setNeedsLayout();
  setNeedsDisplay();
}

void TitlebarView::layout() {
  View::layout();
  const WindowButtonLayout& sides = window_.application().windowButtonLayout();
  // Gives null when the style mask left that button out; the loops below then skip it without
  // leaving a gap.
  auto button = [this](WindowButton kind) {
    return kind == WindowButton::Close ? close_.get() : minimize_.get();
  };
  const double d = TitlebarButton::kDiameter;
  const double y = (bounds().size.height - d) / 2;
  std::vector<TitlebarButton*> placed;
  // With an inset of 8, a diameter of 18 and a spacing of 6, the first button starts at 8 and the
  // second at 32.
  double x = kButtonInset;
  for (WindowButton kind : sides.left) {
    if (TitlebarButton* b = button(kind)) {
      b->setFrame(Rect::make(x, y, d, d));
      x += d + kButtonSpacing;
      placed.push_back(b);
    }
  }
  x = bounds().size.width - kButtonInset;
  // Walked backwards from the edge, so the last button listed is outermost: in a strip 200 wide it
  // starts at 174 and the one before it at 150.
  for (auto it = sides.right.rbegin(); it != sides.right.rend(); ++it) {
    if (TitlebarButton* b = button(*it)) {
      x -= d;
      b->setFrame(Rect::make(x, y, d, d));
      x -= kButtonSpacing;
      placed.push_back(b);
    }
  }
  // A button the layout leaves out is not shown.
  for (TitlebarButton* b : {close_.get(), minimize_.get()}) {
    // Set both ways on each pass, so a hidden button returns once the layout names it again.
    if (b) b->setHidden(std::find(placed.begin(), placed.end(), b) == placed.end());
  }
}

void TitlebarView::draw(Painter& painter, const Rect&) {
  // A transparent title bar loses only its fill; the title is still drawn.
  if (!window_.titlebarAppearsTransparent()) painter.fillRect(bounds(), resolve(kBarFill));
  if (window_.titleVisibility() == TitleVisibility::Hidden || window_.title().empty()) return;
  TextStyle style;
  style.font = FontDescriptor::system(13, FontWeight::Semibold);
  style.color = resolve(kTitleText);
  TextLayoutOptions options;
  // Laying out over the full strip centres the title on the strip itself, whichever buttons are
  // shown.
  options.width = bounds().size.width;
  options.maxLines = 1;
  AttributedString text(window_.title(), style);
  text.paragraph.alignment = TextAlignment::Center;
  text.paragraph.truncation = TruncationMode::Tail;
  TextLayout layout(text, options);
  painter.drawText(layout, {0, (bounds().size.height - layout.size().height) / 2});
}

}  // namespace gp
