#include "platform/ui/MenuWindow.h"

#include <algorithm>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPlacement.h"
#include "platform/ui/MenuView.h"

namespace gp {

namespace {
constexpr DynamicColor kMenuBackground{Color::white(0.97), Color::white(0.2)};
constexpr double kTextInset = 20;

double itemHeight(const MenuItem& item) {
  if (item.isHidden()) return 0;
  return item.isSeparator() ? MenuWindow::kSeparatorHeight : MenuWindow::kItemHeight;
}
}  // namespace

Size MenuWindow::sizeFor(const Menu& menu) {
  double width = kMinWidth, height = 2 * kVerticalPadding;
  TextStyle style;
  style.font = FontDescriptor::system(13);
  for (const auto& item : menu.items()) {
    height += itemHeight(*item);
    if (item->isSeparator() || item->isHidden()) continue;
    width = std::max(width, std::ceil(TextLayout(item->title(), style).size().width) + 2 * kTextInset);
  }
  return {width, height};
}

MenuWindow::MenuWindow(Application& app, std::shared_ptr<Menu> menu, Point screenTopLeft)
    : Panel(app, Rect::ofSize(sizeFor(*menu)), windowstyle::kBorderless | windowstyle::kNonactivatingPanel),
      menu_(std::move(menu)) {
  setLevel(windowlevel::kPopUpMenu);
  setHidesOnDeactivate(false);
  setBackgroundColor(kMenuBackground);
  setTitle(menu_->title());
  view_ = std::make_shared<MenuView>(*this);
  setContentView(view_);
  Rect f = frame();
  f.origin = {screenTopLeft.x, screenTopLeft.y - f.size.height};
  // A menu never hangs off the screen it opens on, nor sits flush against
  // an edge it was moved off.
  if (auto s = Screen::containing(app.server(), screenTopLeft)) f = menuplacement::keptInside(f, s->visibleFrame());
  setFrame(f);
}

Rect MenuWindow::itemRectOnScreen(int index) const {
  const auto& items = menu_->items();
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  double top = frame().size.height - kVerticalPadding;
  for (int i = 0; i < index; ++i) top -= itemHeight(*items[i]);
  double h = itemHeight(*items[index]);
  return convertRectToScreen(Rect::make(0, top - h, frame().size.width, h));
}

int MenuWindow::itemAt(Point p) const {
  double top = frame().size.height - kVerticalPadding;
  const auto& items = menu_->items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    double h = itemHeight(*items[i]);
    if (h > 0 && p.y < top && p.y >= top - h && p.x >= 0 && p.x < frame().size.width) return i;
    top -= h;
  }
  return -1;
}

void MenuWindow::setHighlightedItem(int index) {
  if (index >= 0 && !menu_->canChoose(index)) index = -1;
  if (index == highlighted_) return;
  highlighted_ = index;
  view_->setNeedsDisplay();
}

}  // namespace gp
