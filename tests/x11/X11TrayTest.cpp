// The status item in a tray on the session bus, and in a window of its own
// where no tray is.
#include <xcb/shape.h>

#include <cmath>
#include <cstdlib>

#include "platform/graphics/Painter.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Popover.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/ViewController.h"
#include "platform/tray/TrayIcon.h"
#include "platform/x11/X11Tray.h"
#include "tests/x11/TrayWatcher.h"
#include "tests/x11/X11TestDesktop.h"
#include "tests/support/SessionBusAt.h"

namespace gp::x11test {
namespace {

std::shared_ptr<const Image> capsule(Color dot, double width = 40) {
  return std::make_shared<const Image>(Image::drawn({width, 18}, 2, [dot, width](Painter& p) {
    p.fill(Path::roundedRect(Rect::make(0.5, 1, width - 1, 16), 8), Color::white(0, 0.1));
    p.fill(Path::ellipse(Rect::make(7, 6, 6, 6)), dot);
  }));
}

class X11TrayTest : public X11Test {
 protected:
  // The display and bus, a watcher first when asked, then our tray and item.
  void startTray(bool watcherFirst) {
    startDesktop();
    bus = PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
    if (watcherFirst) startWatcher();
    tray = X11Tray::start(*desktop, {test::sessionBusAt(loop, bus->address)});
    ASSERT_FALSE(tray->problem()) << *tray->problem();
    item = app->statusBar().statusItem(StatusItem::kVariableLength);
    item->button()->setImage(capsule(Color::rgb(1, 0, 0)));
    item->button()->sendActionOn(maskOf({EventType::LeftMouseUp, EventType::RightMouseUp}));
    item->button()->setAction([this](StatusBarButton& b) {
      const Event* e = app->currentEvent();
      clicks.push_back(e ? e->type : EventType::MouseMoved);
      if (e && e->type == EventType::LeftMouseUp) popover->show(b.bounds(), b, RectEdge::MinY);
    });
    popover = std::make_unique<Popover>(*app);
    popover->setAnimates(false);
    popover->setContentSize({200, 150});
    auto controller = std::make_shared<ViewController>();
    controller->setView(std::make_shared<ProbeView>(Color::rgb(0, 0.6, 0)));
    popover->setContentViewController(controller);
  }
  void startWatcher() {
    watcher = std::make_unique<TrayWatcher>(loop, bus->address);
    ASSERT_TRUE(watcher->ok());
  }
  void TearDown() override {
    popover.reset();
    item.reset();
    tray.reset();
    watcher.reset();
    X11Test::TearDown();
    bus.reset();
  }
  uint32_t itemWindow() const { return item->window().windowNumber(); }

  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<TrayWatcher> watcher;
  std::unique_ptr<X11Tray> tray;
  std::shared_ptr<StatusItem> item;
  std::unique_ptr<Popover> popover;
  std::vector<EventType> clicks;
};

TEST_F(X11TrayTest, WithoutATrayTheCapsuleShowsInAWindowOfItsOwnUntilATrayAppears) {
  startTray(false);
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(itemWindow()); }));
  settle();
  EXPECT_FALSE(tray->inTray());
  // At the top-right of the work area, above the others, the capsule in it.
  auto f = probe->frame(itemWindow());
  ASSERT_TRUE(f);
  EXPECT_EQ(f->x + static_cast<int>(f->width), 1280 - static_cast<int>(StatusBar::kRightInset));
  EXPECT_EQ(f->y, 0);
  EXPECT_EQ(probe->cardinals(itemWindow(), "_NET_WM_WINDOW_TYPE"),
            std::vector<uint32_t>{probe->atom("_NET_WM_WINDOW_TYPE_DOCK")});
  const double dotX = StatusBarButton::kHorizontalPadding + 10, dotY = (f->height - 18) / 2.0 + 9;
  EXPECT_EQ(probe->pixel(itemWindow(), static_cast<int>(dotX), static_cast<int>(dotY)), (Rgba8{255, 0, 0, 255}));
  // Its clicks are its own.
  probe->click(f->x + static_cast<int>(dotX), f->y + static_cast<int>(dotY));
  ASSERT_TRUE(pumpUntil([&] { return popover->isShown(); }));

  startWatcher();
  ASSERT_TRUE(pumpUntil([&] { return tray->inTray(); }));
  EXPECT_EQ(watcher->registered, tray->serviceNames());
  settle();
  EXPECT_FALSE(probe->viewable(itemWindow()));
}

TEST_F(X11TrayTest, WithoutABusTheCapsuleStaysInItsWindowAndTheProblemSaysSo) {
  startDesktop();
  bus = PrivateBus::start();
  ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
  startWatcher();  // a tray that would show the item, were the app on its bus
  auto none = dbus::SessionBus::connect(loop, "unix:path=/nonexistent/gp-bus");
  ASSERT_FALSE(none);
  tray = X11Tray::start(*desktop, {.bus = nullptr, .noBus = none.error().message});
  ASSERT_TRUE(tray->problem());
  // What it means for the user first, then why.
  EXPECT_EQ(tray->problem()->rfind("no session bus, so no tray icon; the capsule shows in its own window (", 0), 0u)
      << *tray->problem();
  item = app->statusBar().statusItem(StatusItem::kVariableLength);
  item->button()->setImage(capsule(Color::rgb(1, 0, 0)));
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(itemWindow()); }));
  settle();
  EXPECT_FALSE(tray->inTray());
  EXPECT_TRUE(tray->serviceNames().empty());
  EXPECT_TRUE(watcher->registered.empty());
}

TEST_F(X11TrayTest, TheTrayShowsTheCapsuleAndItsClicksOpenBelowThem) {
  startTray(true);
  ASSERT_TRUE(pumpUntil([&] { return tray->inTray() && !watcher->registered.empty(); }));
  const std::string service = watcher->registered.front();
  settle();
  EXPECT_FALSE(probe->viewable(itemWindow()));

  watcher->readIcon(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->icon.has_value(); }));
  ASSERT_FALSE(watcher->icon->empty());
  TrayPixmap first = watcher->icon->front();
  EXPECT_GT(first.width, 0);
  EXPECT_EQ(first.argb.size(), static_cast<size_t>(first.width) * first.height * 4);
  // A wider capsule in another colour reaches the tray as a new icon.
  int before = watcher->newIcons;
  item->button()->setImage(capsule(Color::rgb(0, 0, 1), 60));
  ASSERT_TRUE(pumpUntil([&] { return watcher->newIcons > before; }));
  watcher->readIcon(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->icon.has_value(); }));
  ASSERT_FALSE(watcher->icon->empty());
  EXPECT_NE(watcher->icon->front(), first);
  EXPECT_GT(watcher->icon->front().width, first.width);

  // A left click in the tray opens the popover right below it.
  watcher->call(service, "Activate", 700, 12);
  ASSERT_TRUE(pumpUntil([&] { return popover->isShown() && probe->viewable(popover->window()->windowNumber()); }));
  settle();
  auto f = probe->frame(popover->window()->windowNumber());
  ASSERT_TRUE(f);
  EXPECT_GE(f->y, 12);
  EXPECT_LE(f->y, 12 + 16);  // under the click, not at the far end of the screen
  EXPECT_LE(f->x, 700);
  EXPECT_GE(f->x + static_cast<int>(f->width), 700);
  EXPECT_EQ(clicks, std::vector<EventType>{EventType::LeftMouseUp});
  // The right click reaches the button as one.
  watcher->call(service, "ContextMenu", 700, 12);
  ASSERT_TRUE(pumpUntil([&] { return clicks.size() == 2; }));
  EXPECT_EQ(clicks.back(), EventType::RightMouseUp);
}

TEST_F(X11TrayTest, TheTraysMenuIsTheItemsOwnAndAHostsClickRunsTheEntry) {
  startTray(true);
  std::string quit = "Quit Glimmerpod";
  int quits = 0;
  item->setContextMenuSource([&] {
    auto menu = std::make_shared<Menu>();
    menu->addItem("Show_All", nullptr);
    menu->addItem(MenuItem::separator());
    menu->addItem(quit, [&](MenuItem&) { ++quits; });
    return menu;
  });
  ASSERT_TRUE(pumpUntil([&] { return tray->inTray() && !watcher->registered.empty(); }));
  const std::string service = watcher->registered.front();

  watcher->readMenu(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->menu.has_value(); })) << "no layout from the item's menu";
  EXPECT_NE(watcher->menu->path, "/NO_DBUSMENU");
  const auto& entries = watcher->menu->entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, "Show__All");
  EXPECT_FALSE(entries[0].enabled);  // no action
  EXPECT_EQ(entries[1].type, "separator");
  EXPECT_EQ(entries[2].label, "Quit Glimmerpod");
  EXPECT_TRUE(entries[2].enabled && entries[2].visible);
  const int quitId = entries[2].id;

  // Unchanged, a host about to show it needs nothing new.
  watcher->aboutToShow(service, 0);
  ASSERT_TRUE(pumpUntil([&] { return watcher->needsUpdate.has_value(); }));
  EXPECT_FALSE(*watcher->needsUpdate);

  // Ids it never showed are refused; other events do nothing.
  watcher->menuEvent(service, 99, "clicked");
  ASSERT_TRUE(pumpUntil([&] { return !watcher->menuErrors.empty(); }));
  EXPECT_EQ(watcher->menuErrors.front(), "com.canonical.dbusmenu.Error.InvalidId");
  watcher->menuEvent(service, quitId, "hovered");
  ASSERT_TRUE(pumpUntil([&] { return watcher->menuReplies == 1; }));
  loop.runFor(0.05);
  EXPECT_EQ(quits, 0);
  watcher->menuEvent(service, quitId, "clicked");
  ASSERT_TRUE(pumpUntil([&] { return quits == 1; }));

  // The app's menu in other words: the host learns so when it next looks.
  quit = "退出 Glimmerpod";
  const unsigned revision = watcher->menu->revision;
  watcher->aboutToShow(service, 0);
  ASSERT_TRUE(pumpUntil([&] { return watcher->needsUpdate.has_value(); }));
  EXPECT_TRUE(*watcher->needsUpdate);
  watcher->readMenu(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->menu.has_value(); }));
  EXPECT_EQ(watcher->menu->entries.at(2).label, "退出 Glimmerpod");
  EXPECT_GT(watcher->menu->revision, revision);
  watcher->aboutToShow(service, 0);
  ASSERT_TRUE(pumpUntil([&] { return watcher->needsUpdate.has_value(); }));
  EXPECT_FALSE(*watcher->needsUpdate);
}

TEST_F(X11TrayTest, SquareHostsGetTheItemsSquarePicturesAndItsCountsInWords) {
  startTray(true);
  std::vector<int> drawn;
  item->setTrayLook({[&](int side) {
                       drawn.push_back(side);
                       return std::make_shared<const Image>(
                           Image::drawn({double(side), double(side)}, 1, [side](Painter& p) {
                             p.fill(Path::ellipse(Rect::make(0, 0, side, side)), Color::rgb(1, 0, 0));
                           }));
                     },
                     "", "Needs Attention 1 · Running 2"});
  item->button()->setImage(capsule(Color::rgb(1, 0, 0), 52));
  ASSERT_TRUE(pumpUntil([&] { return tray->inTray() && !watcher->registered.empty(); }));
  const std::string service = watcher->registered.front();
  ASSERT_TRUE(pumpUntil([&] { return !drawn.empty(); }));

  watcher->readIcon(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->icon.has_value(); }));
  std::vector<int> sides;
  for (const TrayPixmap& p : *watcher->icon) {
    EXPECT_EQ(p.width, p.height) << "a square for a square host";
    sides.push_back(p.width);
    // The middle is the picture's: red, opaque (ARGB bytes).
    const size_t mid = (static_cast<size_t>(p.height / 2) * p.width + p.width / 2) * 4;
    EXPECT_EQ(p.argb.at(mid), 255);
    EXPECT_EQ(p.argb.at(mid + 1), 255);
  }
  EXPECT_EQ(sides, (std::vector<int>{16, 22, 24, 32, 44, 48, 64, 96}));
  EXPECT_EQ(sides, trayIconSides());

  watcher->readText(service);
  ASSERT_TRUE(pumpUntil([&] { return watcher->title && watcher->toolTip; }));
  EXPECT_EQ(*watcher->title, "Glimmerpod — Needs Attention 1 · Running 2");
  EXPECT_EQ(watcher->toolTip->first, "Glimmerpod");
  EXPECT_EQ(watcher->toolTip->second, "Needs Attention 1 · Running 2");
}

// While its look moves, each step reaches the tray at the one size a host
// shows, drawn once for that step; standing still again, every size goes.
TEST_F(X11TrayTest, AMovingLookReachesTheTrayAtOneSizeAStep) {
  startTray(true);
  ASSERT_TRUE(pumpUntil([&] { return tray->inTray() && !watcher->registered.empty(); }));
  const std::string service = watcher->registered.front();
  std::vector<int> drawn;
  const auto showLook = [&](double red, bool moving) {
    drawn.clear();
    StatusItem::TrayLook look;
    look.square = [&drawn, red](int side) {
      drawn.push_back(side);
      return std::make_shared<const Image>(Image::drawn({double(side), double(side)}, 1, [red, side](Painter& p) {
        p.fill(Path::rect(Rect::make(0, 0, side, side)), Color::rgb(red, 0, 1));
      }));
    };
    look.moving = moving;
    item->setTrayLook(std::move(look));
    const int before = watcher->newIcons;
    // A new picture on the button tells the tray to look again.
    item->button()->setImage(capsule(Color::rgb(red, 0, 1)));
    ASSERT_TRUE(pumpUntil([&] { return watcher->newIcons > before; }));
    watcher->readIcon(service);
    ASSERT_TRUE(pumpUntil([&] { return watcher->icon.has_value(); }));
  };
  // The test display reserves no room for a panel: the size a large panel's
  // host draws at scale 1.
  for (int step = 1; step <= 3; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    ASSERT_NO_FATAL_FAILURE(showLook(0.25 * step, true));
    EXPECT_EQ(drawn, std::vector<int>{32});
    ASSERT_EQ(watcher->icon->size(), 1u);
    EXPECT_EQ(watcher->icon->front().width, 32);
    EXPECT_EQ(watcher->icon->front().argb.at(1), static_cast<uint8_t>(std::lround(0.25 * step * 255)))
        << "this step's picture";
  }
  ASSERT_NO_FATAL_FAILURE(showLook(0, false));
  EXPECT_EQ(drawn, trayIconSides());
  EXPECT_EQ(watcher->icon->size(), trayIconSides().size());
}

TEST_F(X11TrayTest, WithoutATrayTheCapsuleWindowIsCutToItsOutlineAndTakesClicksAllOver) {
  startTray(false);
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(itemWindow()); }));
  settle();
  auto f = probe->frame(itemWindow());
  ASSERT_TRUE(f);
  // The capsule is 40 × 18 points in the button, its bed 1 point in from the top and bottom.
  const int left = f->x + static_cast<int>(StatusBarButton::kHorizontalPadding);
  const int mid = f->y + static_cast<int>(f->height) / 2;
  auto shot = probe->capture(f->x, f->y, static_cast<int>(f->width), static_cast<int>(f->height));
  ASSERT_TRUE(shot);
  auto at = [&](int x, int y) { return shot->pixel(x - f->x, y - f->y); };
  // The bed between the dot and the far end shows the plate, not the root's black.
  const Rgba8 bed = at(left + 30, mid);
  EXPECT_GT(bed.r, 150) << "the bed between the dot and the end";
  EXPECT_EQ(at(left + 14, mid), bed) << "the bed right of the dot";
  // The window's shape: the rounded outline, its corners cut away, the bed whole.
  xcb_shape_get_rectangles_reply_t* shape = xcb_shape_get_rectangles_reply(
      probe->c(), xcb_shape_get_rectangles(probe->c(), itemWindow(), XCB_SHAPE_SK_BOUNDING), nullptr);
  ASSERT_TRUE(shape);
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(shape);
  const int count = xcb_shape_get_rectangles_rectangles_length(shape);
  auto inShape = [&](int x, int y) {
    for (int i = 0; i < count; ++i)
      if (x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y && y < rects[i].y + rects[i].height)
        return true;
    return false;
  };
  const int lx = left - f->x, ly = mid - f->y, top = ly - 8;
  EXPECT_TRUE(inShape(lx + 30, ly));
  EXPECT_TRUE(inShape(lx + 14, ly));
  EXPECT_TRUE(inShape(lx + 1, ly)) << "the left end";
  EXPECT_FALSE(inShape(lx, top)) << "the top-left corner is round";
  EXPECT_FALSE(inShape(0, 0));
  EXPECT_GT(count, 4) << "rounded ends, not a box";
  free(shape);
  // A click on the bed, away from the dot, is the capsule's.
  probe->click(left + 30, mid);
  ASSERT_TRUE(pumpUntil([&] { return popover->isShown(); }));
  EXPECT_EQ(clicks, std::vector<EventType>{EventType::LeftMouseUp});
}

}  // namespace
}  // namespace gp::x11test
