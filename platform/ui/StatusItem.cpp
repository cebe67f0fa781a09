/*
 * Ties one button, its window and an optional menu to a place in the status bar. The constructor
 * shows the window at once, and the bar then lists the item and sets its frame. Width flows the
 * other way: the bar asks width() during layout and stores the answer in laidOutWidth_, which
 * later button changes are compared with.
 */
#include "platform/ui/StatusItem.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuPlacement.h"
#include "platform/ui/MenuWindow.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Window.h"

namespace gp {

namespace {
// The window that shows a status item: borderless, never key, never hidden
// when the application is inactive, and taking clicks without activating it.
class StatusItemWindow : public Window {
 public:
  // The square at the origin is only a starting frame, replaced when the bar lays out its items.
  StatusItemWindow(Application& app, double thickness)
      : Window(app, Rect::make(0, 0, thickness, thickness),
               windowstyle::kBorderless | windowstyle::kNonactivatingPanel) {
    setLevel(windowlevel::kStatusBar);
    setOpaque(false);
    setBackgroundColor(DynamicColor::fixed(Color::clear()));
    setHasShadow(false);
    setCollectionBehavior(collection::kCanJoinAllSpaces | collection::kStationary);
  }
  bool canBecomeKey() const override { return false; }
  bool canBecomeMain() const override { return false; }

 protected:
  ServerWindowRole serverRole() const override { return ServerWindowRole::StatusItem; }
};
}  // namespace

StatusItem::StatusItem(StatusBar& bar, double length) : bar_(bar), length_(length) {
  window_ = std::make_unique<StatusItemWindow>(bar.application(), bar.thickness());
  button_ = std::make_shared<StatusBarButton>(*this);
  window_->setContentView(button_);
  window_->orderFront();
}

StatusItem::~StatusItem() {
  // Off the list first, so that the layout below no longer reaches this item and the others close
  // the gap.
  bar_.itemGone(this);
  window_.reset();
  bar_.layoutItems();
}

double StatusItem::width() const {
  // Tested before the sign, since this constant is negative too; other negative lengths follow the
  // button's content.
  if (length_ == kSquareLength) return bar_.thickness();
  if (length_ >= 0) return length_;
  return std::max(1.0, std::ceil(button_->intrinsicContentSize().width));
}

void StatusItem::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // The bar's destructor takes the window away, so only the flag is kept then.
  if (!window_) return;
  if (visible)
    window_->orderFront();
  else
    window_->orderOut();
  bar_.layoutItems();
}

void StatusItem::buttonDidChange() {
  // Fixed and square lengths do not depend on the content, so they need no new layout here.
  if (length_ == kVariableLength && width() != laidOutWidth_) bar_.layoutItems();
}

PanelEdge StatusItem::panelEdge() const {
  if (panelEdge_) return *panelEdge_;
  auto screen = window_ ? window_->screen() : std::nullopt;
  return screen ? panelEdgeOf(window_->frame(), screen->frame(), screen->visibleFrame()) : PanelEdge::Top;
}

bool StatusItem::popUpMenu() {
  if (!menu_ || !window_) return false;
  const Rect f = window_->frame();
  // Used as it stands only when the window is on no screen.
  Point topLeft{f.minX(), f.minY()};
  if (auto screen = window_->screen())
    topLeft = menuplacement::besidePanel(f, MenuWindow::sizeFor(*menu_), panelEdge(), screen->visibleFrame());
  // Presses do not highlight the button when there is a menu, so it is lit here around the menu
  // call.
  button_->setHighlighted(true);
  bool chosen = window_->application().popUpMenu(menu_, topLeft, window_->appearance());
  button_->setHighlighted(false);
  return chosen;
}

}  // namespace gp
