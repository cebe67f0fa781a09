#include "platform/ui/MenuView.h"

#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuWindow.h"

namespace gp {

namespace {
constexpr DynamicColor kMenuText{Color::white(0.1), Color::white(0.92)};
constexpr DynamicColor kDisabledText{Color::white(0.6), Color::white(0.45)};
constexpr DynamicColor kMenuHighlight{Color::rgb(0.2, 0.45, 0.95), Color::rgb(0.25, 0.5, 0.95)};
constexpr DynamicColor kSeparator{Color::white(0, 0.12), Color::white(1, 0.15)};
}  // namespace

MenuView::MenuView(MenuWindow& window) : window_(window) {
  setDrawsContent(true);
  addTrackingArea(std::make_shared<TrackingArea>(
      Rect{}, tracking::kMouseMoved | tracking::kMouseEnteredAndExited | tracking::kActiveAlways |
                  tracking::kInVisibleRect | tracking::kEnabledDuringMouseDrag));
}

void MenuView::mouseDown(const Event& e) { window_.setHighlightedItem(window_.itemAt(e.locationInHost)); }

void MenuView::mouseDragged(const Event& e) { window_.setHighlightedItem(window_.itemAt(e.locationInHost)); }

void MenuView::mouseMoved(const Event& e) { window_.setHighlightedItem(window_.itemAt(e.locationInHost)); }

void MenuView::mouseExited(const Event&) { window_.setHighlightedItem(-1); }

void MenuView::mouseUp(const Event& e) {
  int index = window_.itemAt(e.locationInHost);
  if (index >= 0 && window_.menu()->canChoose(index)) window_.application().chooseMenuItemAt(index);
}

void MenuView::draw(Painter& painter, const Rect&) {
  const auto& items = window_.menu()->items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const MenuItem& item = *items[i];
    if (item.isHidden()) continue;
    Rect r = window_.convertRectFromScreen(window_.itemRectOnScreen(i));
    if (item.isSeparator()) {
      painter.fillRect(Rect::make(8, r.midY(), r.size.width - 16, 1), resolve(kSeparator));
      continue;
    }
    bool chooseable = window_.menu()->canChoose(i);
    bool lit = i == window_.highlightedItem();
    if (lit) painter.fill(Path::roundedRect(r.insetBy(4, 0), 4), resolve(kMenuHighlight));
    TextStyle style;
    style.font = FontDescriptor::system(13);
    style.color = lit ? Color::white(1) : resolve(chooseable ? kMenuText : kDisabledText);
    TextLayout title(item.title(), style);
    // Unflipped drawing: text is placed by its bottom-left corner.
    painter.drawText(title, {20, r.minY() + (r.size.height - title.size().height) / 2});
    if (item.state() == MenuItem::State::On) {
      TextLayout check("✓", style);
      painter.drawText(check, {6, r.minY() + (r.size.height - check.size().height) / 2});
    }
  }
}

}  // namespace gp
