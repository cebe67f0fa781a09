// The status item in a tray on the session bus, and in a window of its own
// where no tray is.
#include "platform/graphics/Painter.h"
#include "platform/ui/Popover.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/ViewController.h"
#include "platform/x11/X11Tray.h"
#include "tests/x11/TrayWatcher.h"
#include "tests/x11/X11TestDesktop.h"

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
    tray = X11Tray::start(*desktop, {bus->address});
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
  tray = X11Tray::start(*desktop, {.busAddress = "unix:path=/nonexistent/gp-bus"});
  ASSERT_TRUE(tray->problem());
  EXPECT_EQ(tray->problem()->rfind("no session bus: ", 0), 0u) << *tray->problem();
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

}  // namespace
}  // namespace gp::x11test
