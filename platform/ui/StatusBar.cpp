/*
 * Keeps the status items in creation order and gives each one's window its frame. The list holds
 * plain pointers: callers own the items, and an item's destructor takes it off the list through
 * itemGone. Items call layoutItems again when their width or visibility changes.
 */
#include "platform/ui/StatusBar.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/Window.h"

namespace gp {

StatusBar::StatusBar(Application& app) : app_(app) {}

StatusBar::~StatusBar() {
  for (StatusItem* item : items_) item->window_.reset();  // their windows report to the application
  items_.clear();
}

double StatusBar::thickness() const {
  auto primary = Screen::primary(app_.server());
  if (!primary || primary->menuBarThickness() <= 0) return kDefaultThickness;
  return primary->menuBarThickness();
}

std::shared_ptr<StatusItem> StatusBar::statusItem(double length) {
  auto item = std::make_shared<StatusItem>(*this, length);
  // The item must be listed before the layout, which gives its new window a first real place.
  items_.push_back(item.get());
  layoutItems();
  return item;
}

void StatusBar::itemGone(StatusItem* item) { std::erase(items_, item); }

void StatusBar::layoutItems() {
  auto primary = Screen::primary(app_.server());
  Rect screen = primary ? primary->frame() : Rect::make(0, 0, 1440, 900);
  double h = thickness();
  double right = screen.maxX() - kRightInset;
  std::size_t index = 0;
  // On a 1440 wide screen at x 0 the first edge is 1432. An item 30 wide starts at 1402, and the
  // next one ends at 1398.
  for (StatusItem* item : items_) {
    if (!item->window_) continue;
    double w = item->width();
    item->laidOutWidth_ = w;
    if (placement_)
      item->window_->setFrame(placement_(*item, {w, h}, index));
    else
      item->window_->setFrame(Rect::make(right - w, screen.maxY() - h, w, h));
    // A hidden item still gets a frame, but takes no room and no index.
    if (!item->isVisible()) continue;
    right -= w + kItemSpacing;
    ++index;
  }
}

std::vector<Rect> StatusBar::framesOnScreen() const {
  std::vector<Rect> frames;
  if (shownByTray_) return frames;
  for (const StatusItem* item : items_)
    if (item->window_ && item->isVisible() && item->window_->isVisible()) frames.push_back(item->window_->frame());
  return frames;
}

void StatusBar::setPlacement(Placement placement) {
  placement_ = std::move(placement);
  layoutItems();
}

}  // namespace gp
