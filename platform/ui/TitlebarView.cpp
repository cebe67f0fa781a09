#include "platform/ui/TitlebarView.h"

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
constexpr DynamicColor kBarFill{Color::white(0.92), Color::white(0.2)};
constexpr DynamicColor kTitleText{Color::white(0.15), Color::white(0.9)};
constexpr DynamicColor kButtonFill{Color::white(0.72), Color::white(0.42)};
constexpr double kButtonInset = 12;
constexpr double kButtonSpacing = 8;
}  // namespace

TitlebarButton::TitlebarButton(Window& window, Kind kind) : window_(window), kind_(kind) {
  setFlipped(true);
  setDrawsContent(true);
  setIdentifier(kind == Kind::Close ? "window.close" : "window.miniaturize");
}

void TitlebarButton::mouseDown(const Event&) {
  pressed_ = true;
  setNeedsDisplay();
}

void TitlebarButton::mouseUp(const Event& e) {
  bool wasPressed = pressed_;
  pressed_ = false;
  setNeedsDisplay();
  if (!wasPressed || !bounds().contains(convertPointFrom(e.locationInHost, nullptr))) return;
  if (kind_ == Kind::Close)
    window_.performClose();
  else
    window_.performMiniaturize();
}

void TitlebarButton::draw(Painter& painter, const Rect&) {
  Color fill = resolve(kButtonFill);
  if (pressed_) fill = fill.withAlpha(0.7);
  painter.fill(Path::ellipse(bounds()), fill);
}

TitlebarView::TitlebarView(Window& window) : window_(window) {
  setFlipped(true);
  setDrawsContent(true);
  setIdentifier("window.titlebar");
  refresh();
}

void TitlebarView::refresh() {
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
  want(miniaturize_, TitlebarButton::Kind::Miniaturize, windowstyle::kMiniaturizable);
  setNeedsLayout();
  setNeedsDisplay();
}

void TitlebarView::layout() {
  View::layout();
  double d = TitlebarButton::kDiameter;
  double x = kButtonInset;
  double y = (bounds().size.height - d) / 2;
  for (auto* b : {close_.get(), miniaturize_.get()}) {
    if (!b) continue;
    b->setFrame(Rect::make(x, y, d, d));
    x += d + kButtonSpacing;
  }
}

void TitlebarView::draw(Painter& painter, const Rect&) {
  if (!window_.titlebarAppearsTransparent()) painter.fillRect(bounds(), resolve(kBarFill));
  if (window_.titleVisibility() == TitleVisibility::Hidden || window_.title().empty()) return;
  TextStyle style;
  style.font = FontDescriptor::system(13, FontWeight::Semibold);
  style.color = resolve(kTitleText);
  TextLayoutOptions options;
  options.width = bounds().size.width;
  options.maxLines = 1;
  AttributedString text(window_.title(), style);
  text.paragraph.alignment = TextAlignment::Center;
  text.paragraph.truncation = TruncationMode::Tail;
  TextLayout layout(text, options);
  painter.drawText(layout, {0, (bounds().size.height - layout.size().height) / 2});
}

}  // namespace gp
