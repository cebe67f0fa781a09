#include "platform/x11/X11Tray.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/foundation/WeakPtr.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PanelEdge.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "platform/ui/Window.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/tray/StatusNotifierItem.h"
#include "platform/tray/TrayIcon.h"
#include "platform/x11/TrayClickReading.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/X11WindowServer.h"

namespace gp {

namespace {
// What a missing bus means to the user, then why it is missing.
std::string noTrayWords(std::string why) {
  const std::string prefix = "no session bus: ";
  if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
  return "no session bus, so no tray icon; the capsule shows in its own window (" + why + ")";
}
}  // namespace

struct X11Tray::Impl {
  // Every new picture makes the tray's host redraw its panel too: a pulse
  // reaches it at most this often, its last look always.
  static constexpr double kMinIconInterval = 0.25;

  Impl(X11Desktop& d, X11TrayOptions o) : desktop(d), server(d.server()), app(*d.application()), options(std::move(o)) {}
  ~Impl() { weak.invalidateWeakPtrs(); }

  void drawn(uint32_t number);
  void sendIcon(uint32_t number);
  void shownChanged();
  void click(uint32_t number, int x, int y, MouseButton button);
  // Puts the item at a click on the root pixel (x, y), beside the panel there.
  void noteClickAt(uint32_t number, double x, double y, std::optional<PanelEdge> edge);
  void menuOpening(uint32_t number);
  std::optional<ScreenPoint> pointerPixels() const;
  // How thick the thickest panel along the primary screen is, in pixels;
  // none where the desktop reserves no room for one.
  std::optional<double> panelPixels() const;
  StatusItem* statusItem(uint32_t number) const;
  Rect place(const StatusItem& item, Size size, size_t index);

  X11Desktop& desktop;
  X11WindowServer& server;
  Application& app;
  X11TrayOptions options;
  std::optional<std::string> problem;
  std::shared_ptr<dbus::SessionBus> bus;
  std::map<uint32_t, std::unique_ptr<tray::StatusNotifierItem>> items;  // by window number
  std::map<uint32_t, Point> clickedAt;                                   // the last click on each, in screen points
  std::map<uint32_t, double> iconSentAt;                                 // media time of each item's last picture
  std::set<uint32_t> iconOwed;                                           // a newer picture waits its turn
  int serial = 0;
  TrayClickPlace clickPlace;
  std::optional<bool> toldShown;  // what the log last said
  WeakPtrFactory<Impl> weak{this};  // last: dies before the members its callbacks use
};

X11Tray::X11Tray(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11Tray::~X11Tray() {
  impl_->server.setStatusItemSink({});
  impl_->app.statusBar().setPlacement({});
  impl_->items.clear();
}

std::unique_ptr<X11Tray> X11Tray::start(X11Desktop& desktop, X11TrayOptions options) {
  auto impl = std::make_unique<Impl>(desktop, std::move(options));
  if (impl->options.bus)
    impl->bus = impl->options.bus;
  else
    impl->problem = noTrayWords(impl->options.noBus);
  Impl* raw = impl.get();
  impl->server.setStatusItemSink([raw](uint32_t number) { raw->drawn(number); });
  impl->app.statusBar().setPlacement(
      [raw](const StatusItem& item, Size size, size_t index) { return raw->place(item, size, index); });
  // Items made before now get their tray entries.
  for (uint32_t number : impl->server.statusItemWindows()) impl->server.windowNeedsDisplay(number);
  return std::unique_ptr<X11Tray>(new X11Tray(std::move(impl)));
}

void X11Tray::setClickPlace(TrayClickPlace place) { impl_->clickPlace = std::move(place); }

bool X11Tray::inTray() const { return impl_->server.statusItemsInTray(); }

const std::optional<std::string>& X11Tray::problem() const { return impl_->problem; }

std::vector<std::string> X11Tray::serviceNames() const {
  std::vector<std::string> out;
  for (const auto& [number, item] : impl_->items) out.push_back(item->serviceName());
  return out;
}

void X11Tray::Impl::drawn(uint32_t number) {
  Window* w = app.windowWithNumber(number);
  if (!w) {
    iconSentAt.erase(number);
    iconOwed.erase(number);
    items.erase(number);
    shownChanged();
    return;
  }
  if (!bus) return;
  auto it = items.find(number);
  if (it == items.end()) {
    tray::StatusNotifierItem::Callbacks callbacks;
    callbacks.activate = [this, number](int x, int y) { click(number, x, y, MouseButton::Left); };
    // A middle click does what a left one does: there is one thing to open.
    callbacks.secondaryActivate = callbacks.activate;
    callbacks.contextMenu = [this, number](int x, int y) { click(number, x, y, MouseButton::Right); };
    callbacks.shown = [this](bool) { shownChanged(); };
    callbacks.menuOpening = [this, number] { menuOpening(number); };
    callbacks.menu = [this, number]() -> std::shared_ptr<Menu> {
      StatusItem* item = statusItem(number);
      return item ? item->contextMenu() : nullptr;
    };
    it = items.emplace(number, std::make_unique<tray::StatusNotifierItem>(*bus, app.loop(), options.id, options.title,
                                                                         ++serial, std::move(callbacks)))
             .first;
  }
  const double now = app.clock().now();
  auto sent = iconSentAt.find(number);
  if (sent != iconSentAt.end() && now - sent->second < kMinIconInterval) {
    if (!iconOwed.insert(number).second) return;
    app.loop().after(kMinIconInterval - (now - sent->second), weak.bind([number](Impl& tray) {
      tray.iconOwed.erase(number);
      tray.sendIcon(number);
    }));
    return;
  }
  sendIcon(number);
}

StatusItem* X11Tray::Impl::statusItem(uint32_t number) const {
  for (StatusItem* item : app.statusBar().items())
    if (item->window().windowNumber() == number) return item;
  return nullptr;
}

void X11Tray::Impl::sendIcon(uint32_t number) {
  Window* w = app.windowWithNumber(number);
  auto it = items.find(number);
  if (!w || it == items.end()) return;
  double t = app.clock().now();
  iconSentAt[number] = t;
  tray::StatusNotifierItem& sni = *it->second;
  StatusItem* item = statusItem(number);
  const StatusItem::TrayLook* look = item ? &item->trayLook() : nullptr;
  // Hosts lay items out in squares as high as their panel and take the size
  // nearest theirs: the item's square pictures where it has them, else the
  // button as drawn. The item tells the host only when the pictures differ.
  std::vector<TrayPixmap> pixmaps;
  if (look && look->square && look->moving) {
    // Every step of a pulse: the one size the host shows.
    if (std::shared_ptr<const Image> square = look->square(trayMovingSide(panelPixels(), server.geometry().scale)))
      pixmaps.push_back(trayPixmap(*square));
  } else if (look && look->square) {
    for (int side : trayIconSides())
      if (std::shared_ptr<const Image> square = look->square(side)) pixmaps.push_back(trayPixmap(*square));
  } else {
    pixmaps = {trayPixmap(w->render(t, 1)), trayPixmap(w->render(t, 2))};
  }
  sni.setIcon(std::move(pixmaps));
  const std::string title = look && !look->title.empty() ? look->title : options.title;
  const std::string summary = look ? look->summary : std::string();
  sni.setTitle(summary.empty() ? title : title + " — " + summary);
  sni.setToolTip(title, summary);
  // The words of the menu follow the app's (its language, say).
  sni.menu().refresh();
}

void X11Tray::Impl::shownChanged() {
  bool shown = false;
  for (const auto& [number, item] : items) shown = shown || item->isShown();
  if (options.log && !items.empty() && toldShown != shown) {
    // Once the first answer is in, and at every change after it (not as
    // the last item goes at the end).
    if (!shown)
      options.log("no tray shows the status item, so the capsule stands in for it in a window of its own at the "
                  "top right of the work area");
    else if (toldShown)
      options.log("a tray shows the status item now; the capsule's own window is put away");
    toldShown = shown;
  }
  if (shown == server.statusItemsInTray()) return;
  server.setStatusItemsInTray(shown);
  app.statusBar().setShownByTray(shown);
  // Back in its own window, an item opens by where that window is.
  if (!shown)
    for (StatusItem* item : app.statusBar().items()) item->setPanelEdge(std::nullopt);
  app.statusBar().layoutItems();
}

Rect X11Tray::Impl::place(const StatusItem& item, Size size, size_t index) {
  auto primary = Screen::primary(server);
  Rect visible = primary ? primary->visibleFrame() : Rect::make(0, 0, 1440, 900);
  auto clicked = clickedAt.find(item.window().windowNumber());
  if (server.statusItemsInTray() && clicked != clickedAt.end()) {
    // The button on the panel's side of the click, its inner edge there:
    // what opens beside the button opens at the click, off the panel.
    const Point p = clicked->second;
    switch (item.panelEdge()) {
      case PanelEdge::Top: return Rect::make(p.x - size.width / 2, p.y, size.width, size.height);
      case PanelEdge::Bottom: return Rect::make(p.x - size.width / 2, p.y - size.height, size.width, size.height);
      case PanelEdge::Left: return Rect::make(p.x - size.width, p.y - size.height / 2, size.width, size.height);
      case PanelEdge::Right: return Rect::make(p.x, p.y - size.height / 2, size.width, size.height);
    }
  }
  double right = visible.maxX() - StatusBar::kRightInset - static_cast<double>(index) * (size.width + StatusBar::kItemSpacing);
  return Rect::make(right - size.width, visible.maxY() - size.height, size.width, size.height);
}

std::optional<ScreenPoint> X11Tray::Impl::pointerPixels() const {
  if (!options.pointerAtClicks) return std::nullopt;
  return server.geometry().screenToPixels(server.pointerLocation());
}

std::optional<double> X11Tray::Impl::panelPixels() const {
  auto primary = Screen::primary(server);
  if (!primary) return std::nullopt;
  const Rect f = primary->frame(), v = primary->visibleFrame();
  const double thickest =
      std::max({v.minX() - f.minX(), f.maxX() - v.maxX(), v.minY() - f.minY(), f.maxY() - v.maxY()});
  if (thickest <= 0) return std::nullopt;
  return thickest * server.geometry().scale;
}

void X11Tray::Impl::click(uint32_t number, int x, int y, MouseButton button) {
  Window* w = app.windowWithNumber(number);
  Presenter* presenter = desktop.presenter();
  if (!w || !presenter) return;
  // The press of this click, read first: the popover tells by it whether
  // the click closes or opens.
  desktop.readPending();
  if (clickPlace) {
    const TrayClickPoint placed = clickPlace(x, y);
    noteClickAt(number, placed.x, placed.y, placed.edge);
  } else {
    const TrayClickReading at = readTrayClick({static_cast<double>(x), static_cast<double>(y)}, pointerPixels(),
                                              server.geometry(), server.screens());
    noteClickAt(number, at.x, at.y, std::nullopt);
  }
  // A click in the middle of the button, as the pointer would make it; the
  // real pointer stays where the user left it.
  Rect f = w->frame();
  server.setDeliveringInput(true);
  presenter->click({f.midX(), f.midY()}, button);
  server.setDeliveringInput(false);
}

void X11Tray::Impl::menuOpening(uint32_t number) {
  // A host that shows the menu on a left click never activates the item:
  // what its entries open opens where it was clicked.
  if (clickPlace || !app.windowWithNumber(number)) return;
  if (std::optional<ScreenPoint> pointer = pointerPixels()) noteClickAt(number, pointer->x, pointer->y, std::nullopt);
}

void X11Tray::Impl::noteClickAt(uint32_t number, double x, double y, std::optional<PanelEdge> edge) {
  // The panel's edge from the clicked pixel's middle: a bottom panel's top
  // row then lies below the work area, not on its edge.
  const ScreenPoint mid = server.geometry().pixelsToScreen(std::floor(x) + 0.5, std::floor(y) + 0.5);
  if (!edge) {
    auto screen = Screen::containing(server, {mid.x, mid.y});
    if (!screen) screen = Screen::primary(server);
    if (screen) edge = panelEdgeAt({mid.x, mid.y}, screen->frame(), screen->visibleFrame());
  }
  if (StatusItem* item = statusItem(number)) item->setPanelEdge(edge);
  const ScreenPoint p = server.geometry().pixelsToScreen(std::floor(x), std::floor(y));
  clickedAt[number] = {p.x, p.y};
  app.statusBar().layoutItems();
}

}  // namespace gp
