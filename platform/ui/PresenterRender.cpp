/*
 * Draws a window or a whole screen into an image at a chosen media time. A window renders itself.
 * A screen is put together as a new layer tree from the window server's list, walked from back to
 * front, with our windows as finished pictures and other applications' as plain frames, and is
 * then rendered in one go. A single time value serves the whole picture, so the frame, alpha and
 * content of our windows belong to the same moment.
 */
#include <algorithm>

#include "platform/graphics/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowServer.h"

namespace gp {

namespace {
constexpr DynamicColor kDesktop{Color::rgb(0.36, 0.46, 0.6), Color::rgb(0.14, 0.18, 0.25)};
// The menu bar follows the desktop's appearance, as the status items on it do.
constexpr DynamicColor kMenuBar{Color::white(0.92, 0.85), Color::white(0.12, 0.85)};
constexpr Color kForeignWindow = Color::white(0.9);
constexpr Color kForeignTitlebar = Color::white(0.82);
constexpr double kForeignTitlebarHeight = 28;

// A window's shadow: under its rounded frame, or, for a window that is not
// opaque (a rounded panel), under whatever it draws.
void addShadow(Layer& layer, std::optional<double> radius) {
  layer.shadowOpacity = 0.35;
  layer.shadowRadius = 10;
  // The y axis points up, so a negative offset drops the shadow below the window.
  layer.shadowOffset = {0, -4};
  if (radius) layer.shadowPath = Path::roundedRect(Rect::ofSize(layer.bounds.size), *radius);
}

// Another application's window: a framed rectangle with its title.
std::shared_ptr<Layer> foreignWindowLayer(const WindowInfo& info, const Rect& frame) {
  auto layer = Layer::create();
  layer->name = "window." + std::to_string(info.number);
  layer->setFrame(frame);
  layer->backgroundColor = kForeignWindow;
  layer->cornerRadius = 8;
  layer->opacity = info.alpha;
  addShadow(*layer, 8);
  auto bar = Layer::create();
  // The bar is placed in the layer's own coordinates, from the top down: in a window 300 high it
  // covers y = 272 to 300.
  bar->setFrame(Rect::make(0, frame.size.height - kForeignTitlebarHeight, frame.size.width, kForeignTitlebarHeight));
  bar->backgroundColor = kForeignTitlebar;
  layer->addSublayer(bar);
  auto title = TextLayer::create();
  // The text is 16 high and starts 6 above the bar's lower edge, which leaves 28 - 6 - 16 = 6
  // above it and so centres it.
  title->setFrame(Rect::make(0, frame.size.height - kForeignTitlebarHeight + 6, frame.size.width, 16));
  title->string = info.name.empty() ? info.ownerName : info.ownerName + " — " + info.name;
  title->font = FontDescriptor::system(12, FontWeight::Semibold);
  title->foregroundColor = Color::white(0.25);
  title->alignment = TextAlignment::Center;
  title->truncationMode = TruncationMode::Tail;
  layer->addSublayer(title);
  return layer;
}
}  // namespace

Image Presenter::renderWindow(Window& window, std::optional<double> t, std::optional<double> scale) {
  double time = t.value_or(app_.clock().now());
  // A window that is on no screen leaves the scale unset, and Window::render then chooses.
  if (!scale)
    if (auto s = window.screen()) scale = s->backingScaleFactor();
  return window.render(time, scale);
}

Image Presenter::renderScreen(uint32_t displayId, std::optional<double> t, std::optional<double> scale) {
  double time = t.value_or(app_.clock().now());
  std::vector<Screen> screens = app_.screens();
  if (screens.empty()) return Image();
  Screen screen = screens.front();
  // An id that matches no screen, 0 included, leaves the primary one chosen above.
  for (const auto& s : screens)
    if (s.displayId() == displayId) screen = s;
  double px = scale.value_or(screen.backingScaleFactor());
  Rect sf = screen.frame();
  // Server rectangles are converted with the primary screen's height whichever screen is drawn,
  // because all screens share one coordinate space.
  double primaryHeight = screens.front().frame().height();

  auto root = Layer::create();
  root->name = "screen";
  root->setFrame(Rect::ofSize(sf.size));
  root->backgroundColor = kDesktop.resolve(app_.systemAppearance());
  // Back to front, so later layers cover earlier ones.
  // The menu bar band lies over ordinary windows and under the status
  // items, which are windows of their own.
  std::shared_ptr<Layer> menuBar;
  if (screen.menuBarThickness() > 0) {
    menuBar = Layer::create();
    menuBar->name = "menuBar";
    menuBar->setFrame(
        Rect::make(0, sf.size.height - screen.menuBarThickness(), sf.size.width, screen.menuBarThickness()));
    menuBar->backgroundColor = kMenuBar.resolve(app_.systemAppearance());
  }
  std::vector<WindowInfo> windows = app_.server().windows();
  pid_t own = app_.server().ownPid();
  // The list has the frontmost window first, hence the reverse walk.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const WindowInfo& info = *it;
    if (!info.onScreen) continue;
    // The band goes in just before the first window at status bar level or higher. The reset makes
    // this happen once, and it relies on the list being ordered by level.
    if (menuBar && info.layer >= windowlevel::kStatusBar) {
      root->addSublayer(menuBar);
      menuBar.reset();
    }
    Rect frame = fromServerRect(info.bounds, primaryHeight);
    if (info.ownerPid != own) {
      // Below the normal level lie the desktop picture and its icons: the
      // desktop colour stands for them.
      if (!frame.intersects(sf) || info.alpha <= 0 || info.layer < windowlevel::kNormal) continue;
      // Layers are placed relative to the drawn screen: on one that starts at x = 1440, a window
      // at 1500 goes to 60.
      root->addSublayer(foreignWindowLayer(info, frame.offsetBy(-sf.minX(), -sf.minY())));
      continue;
    }
    Window* w = app_.windowWithNumber(info.number);
    // The server can list windows of our process that have no Window object; there is nothing to
    // draw for them.
    if (!w) continue;
    // The server knows only the present frame. Ours is asked for the one at `time`, so that a
    // window in mid-animation is drawn where it would be then.
    frame = w->presentationFrame(time);
    double alpha = w->presentationAlpha(time);
    if (!frame.intersects(sf) || alpha <= 0 || frame.isEmpty()) continue;
    auto layer = Layer::create();
    layer->name = "window." + std::to_string(info.number);
    layer->setFrame(frame.offsetBy(-sf.minX(), -sf.minY()));
    // Rendered at the same scale as the whole picture, so its pixels are not resampled.
    layer->contents = std::make_shared<const Image>(w->render(time, px));
    layer->contentsScale = px;
    // The rendered picture does not include the window's alpha, so the layer has to apply it.
    layer->opacity = alpha;
    if (w->hasShadow())
      addShadow(*layer, w->hasStyle(windowstyle::kTitled) ? std::optional<double>(10)
                        : w->isOpaque()                   ? std::optional<double>(0)
                                                          : std::nullopt);
    root->addSublayer(layer);
  }
  // No window was at status bar level, so the band ends up above them all.
  if (menuBar) root->addSublayer(menuBar);
  return renderer_.render(*root, time, sf.size, px);
}

Expected<void> Presenter::writeWindowPng(Window& window, const std::string& path, std::optional<double> t) {
  return renderWindow(window, t).writePng(path);
}

Expected<void> Presenter::writeScreenPng(const std::string& path, uint32_t displayId, std::optional<double> t) {
  return renderScreen(displayId, t).writePng(path);
}

}  // namespace gp
