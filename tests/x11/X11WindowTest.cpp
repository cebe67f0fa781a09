// Our windows as X windows: size, kind, pixels, moves both ways, closing.
#include <unistd.h>
#include <xcb/shape.h>

#include <algorithm>
#include <vector>

#include "platform/graphics/BasicAnimation.h"
#include "platform/graphics/ShapeLayer.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WindowDelegate.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

constexpr Color kRed = Color::rgb(1, 0, 0);
constexpr WindowStyleMask kWindowTitledStyle =
    windowstyle::kTitled | windowstyle::kClosable | windowstyle::kResizable;

class X11WindowTest : public X11Test {
 protected:
  // A translucent borderless window at (100, 300), 200 × 100, clear but for
  // a white card with round corners at (20, 20, 160, 60): without a
  // compositor it is cut to the card.
  struct CardWindow {
    std::unique_ptr<Window> window;
    std::shared_ptr<ProbeView> view;
    std::shared_ptr<Layer> card;
  };
  // The same window with nothing in it.
  std::pair<std::unique_ptr<Window>, std::shared_ptr<ProbeView>> clearWindow(
      WindowStyleMask style = windowstyle::kBorderless) {
    auto w = makeWindow(Rect::make(100, 300, 200, 100), style);
    w->setOpaque(false);
    w->setBackgroundColor(DynamicColor::fixed(Color::clear()));
    auto view = std::make_shared<ProbeView>(Color::clear());
    w->setContentView(view);
    return {std::move(w), view};
  }
  CardWindow cardWindow() {
    auto [window, view] = clearWindow();
    CardWindow c{std::move(window), std::move(view), Layer::create()};
    c.card->setFrame(Rect::make(20, 20, 160, 60));
    c.card->backgroundColor = Color::white(1);
    c.card->cornerRadius = 12;
    c.view->layer()->addSublayer(c.card);
    return c;
  }
  // A white borderless window at (100, 300), 240 × 120, shown and drawn.
  std::pair<std::unique_ptr<Window>, std::shared_ptr<ProbeView>> shownWhiteWindow() {
    auto w = makeWindow(Rect::make(100, 300, 240, 120), windowstyle::kBorderless);
    auto view = std::make_shared<ProbeView>(Color::white(1));
    w->setContentView(view);
    w->orderFront();
    settle();
    return {std::move(w), view};
  }
};

// A colour that goes from red to blue and back, forever: the outline stays.
BasicAnimation colourPulse() {
  auto pulse = BasicAnimation::fromTo("backgroundColor", kRed, Color::rgb(0, 0, 1), 0.2);
  pulse.autoreverses = true;
  pulse.repeatCount = kRepeatForever;
  return pulse;
}

// The window's bounding shape, as rectangles.
std::vector<xcb_rectangle_t> shapeOf(xcb_connection_t* c, uint32_t w) {
  auto* r = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_BOUNDING), nullptr);
  if (!r) return {};
  const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(r);
  std::vector<xcb_rectangle_t> out(rects, rects + xcb_shape_get_rectangles_rectangles_length(r));
  free(r);
  return out;
}

bool holds(const std::vector<xcb_rectangle_t>& shape, int x, int y) {
  return std::any_of(shape.begin(), shape.end(), [&](const xcb_rectangle_t& r) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
  });
}

// Whether the window's bounding shape holds its pixel (x, y).
bool shapeHolds(xcb_connection_t* c, uint32_t w, int x, int y) { return holds(shapeOf(c, w), x, y); }

// A compositing manager as our windows see one: a window of another client
// owning the screen's selection. Destroying the window ends it.
xcb_window_t startCompositor(xcb_connection_t* c, xcb_window_t root) {
  const xcb_window_t manager = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, manager, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  auto* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_NET_WM_CM_S0"), nullptr);
  if (atom) xcb_set_selection_owner(c, manager, atom->atom, XCB_CURRENT_TIME);
  free(atom);
  xcb_flush(c);
  return manager;
}

int depthOf(xcb_connection_t* c, uint32_t w) {
  auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  const int depth = g ? g->depth : -1;
  free(g);
  return depth;
}

// A red ring's line, 4 points wide, round-cornered at (30, 30) 140 x 40 in
// a 200 x 100 view; with `glow`, a red glow of 8 points around it.
std::shared_ptr<ShapeLayer> addRingLine(View& view, bool glow) {
  auto ring = ShapeLayer::create();
  ring->setFrame(Rect::make(0, 0, 200, 100));
  ring->path = Path::roundedRect(Rect::make(30, 30, 140, 40), 8);
  ring->fillColor = Color::clear();
  ring->strokeColor = kRed;
  ring->lineWidth = 4;
  if (glow) {
    ring->shadowColor = kRed;
    ring->shadowOpacity = 1;
    ring->shadowRadius = 8;
    ring->shadowOffset = {0, 0};
  }
  view.layer()->addSublayer(ring);
  return ring;
}

TEST_F(X11WindowTest, ATitledWindowAppearsWithItsSizeKindAndPixels) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kWindowTitledStyle);
  w->setTitle("Sessions");
  auto view = std::make_shared<ProbeView>(kRed);
  w->setContentView(view);
  w->orderFront();
  settle();

  uint32_t id = w->windowNumber();
  ASSERT_TRUE(probe->viewable(id));
  // 800-pixel-high screen at scale 1; the frame holds the 28-point title bar.
  EXPECT_EQ(probe->frame(id), (DisplayProbe::Frame{100, 800 - 300 - 228, 300, 228}));
  EXPECT_FALSE(probe->overrideRedirect(id));
  EXPECT_EQ(probe->text(id, "_NET_WM_NAME"), "Sessions");
  EXPECT_EQ(probe->cardinals(id, "_NET_WM_WINDOW_TYPE"),
            std::vector<uint32_t>{probe->atom("_NET_WM_WINDOW_TYPE_NORMAL")});
  EXPECT_EQ(probe->cardinals(id, "_NET_WM_PID"), std::vector<uint32_t>{static_cast<uint32_t>(getpid())});
  EXPECT_EQ(probe->pixel(id, 150, 150), (Rgba8{255, 0, 0, 255}));
  // The title bar is drawn by the window itself, not red.
  EXPECT_NE(probe->pixel(id, 150, 10), (Rgba8{255, 0, 0, 255}));
}

TEST_F(X11WindowTest, EachKindOfWindowGetsItsTypeStatesAndManagement) {
  startDesktop();
  struct Case {
    const char* what;
    WindowStyleMask style;
    WindowLevel level;
    CollectionBehavior collection;
    const char* type;
    bool overrideRedirect;
    std::vector<const char*> states;
  } cases[] = {
      {"dialog", kWindowTitledStyle, windowlevel::kModalPanel, 0, "_NET_WM_WINDOW_TYPE_DIALOG", false,
       {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}},
      {"floating panel on every desktop", kWindowTitledStyle, windowlevel::kFloating, collection::kCanJoinAllSpaces,
       "_NET_WM_WINDOW_TYPE_DIALOG", false,
       {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}},
      {"toast", windowstyle::kNonactivatingPanel, windowlevel::kStatusBar, 0, "_NET_WM_WINDOW_TYPE_NOTIFICATION",
       true, {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}},
      {"menu", windowstyle::kBorderless, windowlevel::kPopUpMenu, 0, "_NET_WM_WINDOW_TYPE_POPUP_MENU", true,
       {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = std::make_unique<Panel>(*app, Rect::make(200, 200, 120, 80), c.style);
    w->setLevel(c.level);
    w->setCollectionBehavior(c.collection);
    w->orderFront();
    settle();
    uint32_t id = w->windowNumber();
    EXPECT_TRUE(probe->viewable(id));
    EXPECT_EQ(probe->overrideRedirect(id), c.overrideRedirect);
    EXPECT_EQ(probe->cardinals(id, "_NET_WM_WINDOW_TYPE"), std::vector<uint32_t>{probe->atom(c.type)});
    std::vector<uint32_t> states;
    for (const char* s : c.states) states.push_back(probe->atom(s));
    EXPECT_EQ(probe->cardinals(id, "_NET_WM_STATE"), states);
  }
}

TEST_F(X11WindowTest, MovesAndResizesReachTheDisplayAndOrderingOutUnmaps) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kWindowTitledStyle);
  w->setContentView(std::make_shared<ProbeView>(kRed));
  w->orderFront();
  settle();
  uint32_t id = w->windowNumber();

  w->setFrame(Rect::make(400, 100, 500, 350));
  settle();
  EXPECT_EQ(probe->frame(id), (DisplayProbe::Frame{400, 800 - 100 - 350, 500, 350}));
  // The new area is drawn too.
  EXPECT_EQ(probe->pixel(id, 480, 300), (Rgba8{255, 0, 0, 255}));

  w->orderOut();
  settle();
  EXPECT_FALSE(probe->viewable(id));
  // Off the screen it keeps no picture (a canvas of memory); shown again it
  // draws whole.
  EXPECT_EQ(server().lastDrawn(id), nullptr);
  w->orderFront();
  settle();
  EXPECT_TRUE(probe->viewable(id));
  ASSERT_NE(server().lastDrawn(id), nullptr);
  EXPECT_EQ(probe->pixel(id, 480, 300), (Rgba8{255, 0, 0, 255}));
}

// Frames that only carry animations on put only what moved; the display
// ends up with the same picture a whole drawing gives, no trail behind a
// layer that slid across and none where a pulsing one stood.
TEST_F(X11WindowTest, AnimationFramesPutOnlyWhatChangedAndLeaveNoTrail) {
  startDesktop();
  auto [w, view] = shownWhiteWindow();
  uint32_t id = w->windowNumber();
  auto slider = Layer::create();
  slider->setFrame(Rect::make(110, 20, 20, 20));
  slider->backgroundColor = kRed;
  auto pulsing = Layer::create();
  pulsing->setFrame(Rect::make(10, 80, 30, 30));
  pulsing->backgroundColor = Color::rgb(0, 0, 1);
  view->layer()->addSublayer(slider);
  view->layer()->addSublayer(pulsing);
  const double now = clock.media().now();
  slider->addAnimation(BasicAnimation::fromTo("position", Point{20, 60}, Point{220, 60}, 0.5), "slide", now);
  auto pulse = BasicAnimation::fromTo("opacity", 0.2, 1.0, 0.15);
  pulse.autoreverses = true;
  pulse.repeatCount = 2;
  pulsing->addAnimation(pulse, "pulse", now);
  view->setNeedsDisplay();
  const uint64_t frames = server().framesDrawn(), pixels = server().pixelsPut();
  pumpUntil([&] { return clock.media().now() > now + 0.8; }, 3);
  settle();

  const uint64_t framesRun = server().framesDrawn() - frames;
  ASSERT_GT(framesRun, 10u);
  // A whole window is 28 800 pixels; the animations cover far less of it.
  EXPECT_LT(server().pixelsPut() - pixels, framesRun * 240 * 120 / 3);
  const Image* shown = server().lastDrawn(id);
  ASSERT_TRUE(shown);
  Image whole = w->render();
  ASSERT_EQ(whole.width(), shown->width());
  auto frame = probe->frame(id);
  ASSERT_TRUE(frame);
  auto onScreen = probe->capture(frame->x, frame->y, 240, 120);
  ASSERT_TRUE(onScreen);
  int wrongHere = 0, wrongThere = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 240; ++x) {
      wrongHere += shown->pixel(x, y) != whole.pixel(x, y);
      wrongThere += onScreen->pixel(x, y) != whole.pixel(x, y);
    }
  EXPECT_EQ(wrongHere, 0);
  EXPECT_EQ(wrongThere, 0);
  EXPECT_EQ(onScreen->pixel(120, 90), (Rgba8{255, 0, 0, 255}));  // the slider rests where it belongs
  EXPECT_EQ(onScreen->pixel(120, 60), (Rgba8{255, 255, 255, 255}));
}

// A window draws straight into the memory the server reads it from: after
// each change of size it shows what a whole drawing gives, whether that
// memory was made anew (grown, or much smaller) or kept from a slightly
// larger size, and frames that follow put only what moved, in the right rows.
TEST_F(X11WindowTest, AfterEachResizeTheWindowShowsAWholeDrawing) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 240, 120), windowstyle::kBorderless);
  auto view = std::make_shared<ProbeView>(Color::white(1));
  w->setContentView(view);
  // Marks far apart, so rows read with the wrong length would move them.
  for (const Rect& r : {Rect::make(5, 5, 30, 20), Rect::make(90, 40, 20, 15)}) {
    auto mark = Layer::create();
    mark->setFrame(r);
    mark->backgroundColor = kRed;
    view->layer()->addSublayer(mark);
  }
  auto pulsing = Layer::create();
  pulsing->setFrame(Rect::make(50, 10, 20, 20));
  pulsing->backgroundColor = kRed;
  pulsing->addAnimation(colourPulse(), "pulse", clock.media().now());
  view->layer()->addSublayer(pulsing);
  w->orderFront();
  settle();
  const uint32_t id = w->windowNumber();
  const struct {
    const char* what;
    int width, height;
  } sizes[] = {{"grown", 300, 160}, {"a little smaller", 280, 150}, {"much smaller", 120, 60}, {"grown again", 240, 120}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size.what);
    w->setFrame(Rect::make(100, 300, size.width, size.height));
    const uint64_t frames = server().framesDrawn();
    // A few frames of the pulse after the whole picture.
    ASSERT_TRUE(pumpUntil([&] { return server().framesDrawn() > frames + 3; }, 3));
    settle();
    const Image* shown = server().lastDrawn(id);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->width(), size.width);
    ASSERT_EQ(shown->height(), size.height);
    const auto frame = probe->frame(id);
    ASSERT_TRUE(frame);
    const auto onScreen = probe->capture(frame->x, frame->y, size.width, size.height);
    ASSERT_TRUE(onScreen);
    // The pulse goes on while it is read: the shown picture is the one put.
    int wrong = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) wrong += onScreen->pixel(x, y) != shown->pixel(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(onScreen->pixel(10, size.height - 10), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(onScreen->pixel(100, size.height - 50), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(onScreen->pixel(40, size.height - 45), (Rgba8{255, 255, 255, 255}));
  }
}

// A window where nothing that shows moves asks for no frames: endless
// animations in a hidden subtree, under a transparent layer or scrolled out
// of a clipping layer's sight keep nothing drawing, and the frames come
// back as soon as one of them shows.
TEST_F(X11WindowTest, AStillWindowRequestsNoFrames) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 240, 120), windowstyle::kBorderless);
  auto view = std::make_shared<ProbeView>(Color::white(1));
  w->setContentView(view);
  auto pulse = BasicAnimation::fromTo("opacity", 0.2, 1.0, 0.3);
  pulse.autoreverses = true;
  pulse.repeatCount = kRepeatForever;
  const double now = clock.media().now();
  auto pulsing = [&](Rect frame) {
    auto l = Layer::create();
    l->setFrame(frame);
    l->backgroundColor = kRed;
    l->addAnimation(pulse, "pulse", now);
    return l;
  };
  auto hiddenPane = Layer::create();  // a tab not shown
  hiddenPane->setFrame(Rect::make(0, 0, 240, 120));
  hiddenPane->hidden = true;
  hiddenPane->addSublayer(pulsing(Rect::make(10, 10, 20, 20)));
  auto faded = Layer::create();
  faded->setFrame(Rect::make(0, 0, 240, 120));
  faded->opacity = 0;
  faded->addSublayer(pulsing(Rect::make(40, 10, 20, 20)));
  auto clip = Layer::create();  // a list scrolled so its row is out of sight
  clip->setFrame(Rect::make(100, 10, 100, 40));
  clip->masksToBounds = true;
  clip->addSublayer(pulsing(Rect::make(10, 200, 20, 20)));
  auto hiddenDot = pulsing(Rect::make(70, 70, 20, 20));
  hiddenDot->hidden = true;
  for (auto& l : {hiddenPane, faded, clip, hiddenDot}) view->layer()->addSublayer(l);
  w->orderFront();
  settle();
  pumpUntil([&] { return clock.media().now() > now + 0.3; }, 3);
  const uint64_t frames = server().framesRun();
  pumpUntil([&] { return clock.media().now() > now + 0.8; }, 3);
  EXPECT_EQ(server().framesRun() - frames, 0u);

  // One of them shows: it draws again.
  hiddenDot->hidden = false;
  view->setNeedsDisplay();
  const uint64_t shown = server().framesDrawn();
  pumpUntil([&] { return clock.media().now() > now + 1.3; }, 3);
  EXPECT_GT(server().framesDrawn() - shown, 5u);
}

// Hiding or showing a view is a change of the tree like any other: the
// window draws it at once, in a still window too (an overlay scroll knob
// hides on a timer, with nothing else moving).
TEST_F(X11WindowTest, HidingOrShowingAViewIsDrawn) {
  startDesktop();
  auto [w, view] = shownWhiteWindow();
  auto knob = std::make_shared<ProbeView>(kRed);
  knob->setAutoresizingMask(0);
  knob->setFrame(Rect::make(200, 20, 10, 60));
  view->addSubview(knob);
  settle();
  const uint32_t id = w->windowNumber();
  auto pixelAtKnob = [&] {
    const Image* shown = server().lastDrawn(id);
    return shown ? shown->pixel(205, 50) : Rgba8{};
  };
  ASSERT_EQ(pixelAtKnob(), (Rgba8{255, 0, 0, 255}));
  for (bool hidden : {true, false, true}) {
    knob->setHidden(hidden);
    settle();
    EXPECT_EQ(pixelAtKnob(), hidden ? (Rgba8{255, 255, 255, 255}) : (Rgba8{255, 0, 0, 255})) << hidden;
  }
}

// No compositing manager runs here, so the server would show a translucent
// window's clear pixels as black: the window is cut to what it shows, and
// frames that redraw a part of it recut that part only. Once one runs, it
// shows whole.
TEST_F(X11WindowTest, WithoutACompositorATranslucentWindowIsCutToWhatItShowsWholeWithOne) {
  startDesktop();
  CardWindow shown = cardWindow();
  Window* w = shown.window.get();
  ProbeView* view = shown.view.get();
  auto slider = Layer::create();
  slider->setFrame(Rect::make(150, 85, 10, 10));
  slider->backgroundColor = kRed;
  view->layer()->addSublayer(slider);
  w->orderFront();
  settle();
  const uint32_t id = w->windowNumber();
  // Y grows downwards on the display: the layer at y 85..95 shows at rows 5..15.
  EXPECT_TRUE(shapeHolds(probe->c(), id, 100, 50));   // the card
  EXPECT_FALSE(shapeHolds(probe->c(), id, 5, 50));    // clear around it
  EXPECT_FALSE(shapeHolds(probe->c(), id, 21, 21));   // its rounded corner
  EXPECT_TRUE(shapeHolds(probe->c(), id, 155, 10));   // the slider where it starts

  const double now = clock.media().now();
  slider->addAnimation(BasicAnimation::fromTo("position", Point{155, 90}, Point{10, 90}, 0.3), "slide", now);
  slider->position = Point{10, 90};
  view->setNeedsDisplay();
  const uint64_t frames = server().framesDrawn(), pixels = server().pixelsPut();
  pumpUntil([&] { return clock.media().now() > now + 0.5; }, 3);
  settle();
  EXPECT_GT(server().framesDrawn() - frames, 5u);
  // Parts only: the whole window is 20 000 pixels a frame.
  EXPECT_LT(server().pixelsPut() - pixels, (server().framesDrawn() - frames) * 200u * 100u / 4);
  EXPECT_TRUE(shapeHolds(probe->c(), id, 10, 10));    // where it went
  EXPECT_FALSE(shapeHolds(probe->c(), id, 155, 10));  // no longer where it was
  EXPECT_FALSE(shapeHolds(probe->c(), id, 80, 10));   // nor on its way
  EXPECT_TRUE(shapeHolds(probe->c(), id, 100, 50));

  // A compositing manager that starts while the window animates (a few
  // pictures a second): the frames ask about it as they go, and within
  // about a second of them the window shows whole again.
  BasicAnimation pulse = colourPulse();
  pulse.framesPerSecond = 6;
  slider->addAnimation(pulse, "pulse", clock.media().now());
  view->setNeedsDisplay();
  settle();
  xcb_connection_t* c = probe->c();
  const xcb_window_t manager = startCompositor(c, probe->root());
  const bool whole = pumpUntil([&] { return shapeHolds(c, id, 5, 50); }, 4);
  EXPECT_TRUE(whole) << "still cut with a compositor running";
  xcb_destroy_window(c, manager);
  xcb_flush(c);
}

// A panel made while no compositing manager runs is made in the screen's
// own depth and shows on the screen exactly what a window with an alpha
// channel shows there, cut alike: a glowing ring has edge pixels at every
// alpha. One made while a manager runs keeps its alpha channel and shows
// whole; the one made before stays cut, as a window without alpha must.
TEST_F(X11WindowTest, APanelMadeWithoutACompositorTakesTheScreensDepthAndLooksTheSame) {
  startDesktop();
  xcb_connection_t* c = probe->c();
  const WindowStyleMask panel = windowstyle::kBorderless | windowstyle::kNonactivatingPanel;
  auto showRing = [&](WindowStyleMask style) {
    auto w = makeWindow(Rect::make(100, 300, 200, 100), style);
    w->setOpaque(false);
    w->setBackgroundColor(DynamicColor::fixed(Color::clear()));
    auto view = std::make_shared<ProbeView>(Color::clear());
    w->setContentView(view);
    addRingLine(*view, /*glow=*/true);
    // Frames keep coming (each asks about a manager) from a dot in a corner.
    addPulsingDot(*view, Rect::make(186, 86, 10, 10));
    w->orderFront();
    settle();
    probe->sync();
    return std::make_pair(std::move(w), view);
  };
  // The ring, not the dot, which pulses while the pixels are read.
  const int width = 160, height = 64;
  auto onScreen = [&](uint32_t id) {
    probe->sync();
    const auto frame = probe->frame(id);
    return frame ? probe->capture(frame->x + 18, frame->y + 18, width, height) : std::nullopt;
  };
  auto [window, windowView] = showRing(windowstyle::kBorderless);
  EXPECT_EQ(depthOf(c, window->windowNumber()), 32);
  const auto fromWindow = onScreen(window->windowNumber());
  window.reset();
  settle();
  auto [first, firstView] = showRing(panel);
  const uint32_t id = first->windowNumber();
  EXPECT_EQ(depthOf(c, id), 24);
  const auto fromPanel = onScreen(id);
  ASSERT_TRUE(fromWindow && fromPanel);
  int differ = 0, half = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      differ += fromWindow->pixel(x, y) != fromPanel->pixel(x, y);
      half += fromPanel->pixel(x, y).r > 0 && fromPanel->pixel(x, y).r < 255;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(half, 8) << "the rounded corners' edge pixels, half covered, show";
  EXPECT_FALSE(shapeHolds(c, id, 100, 50)) << "cut to what it shows";

  const xcb_window_t manager = startCompositor(c, probe->root());
  auto [second, secondView] = showRing(panel);
  EXPECT_EQ(depthOf(c, second->windowNumber()), 32);
  EXPECT_TRUE(shapeHolds(c, second->windowNumber(), 100, 50)) << "whole with a compositor";
  const double now = clock.media().now();
  pumpUntil([&] { return clock.media().now() > now + 1.5; }, 4);
  EXPECT_FALSE(shapeHolds(c, id, 100, 50)) << "the first still cut: its clear parts would show black";
  EXPECT_TRUE(shapeHolds(c, id, 31, 50));
  xcb_destroy_window(c, manager);
  xcb_flush(c);
}

// A server without the compositing extension has no 32-bit visual: every
// window is made in the screen's depth, and a translucent one, of any kind,
// is still cut to what it shows rather than showing its clear parts black.
TEST_F(X11WindowTest, WithoutAnAlphaVisualATranslucentWindowIsCutToo) {
  displayOptions = {"-extension", "Composite"};
  startDesktop();
  xcb_connection_t* c = probe->c();
  for (WindowStyleMask style : {windowstyle::kBorderless, windowstyle::kBorderless | windowstyle::kNonactivatingPanel}) {
    SCOPED_TRACE(style);
    auto [w, view] = clearWindow(style);
    auto card = Layer::create();
    card->setFrame(Rect::make(20, 20, 160, 60));
    card->backgroundColor = Color::white(1);
    card->cornerRadius = 12;
    view->layer()->addSublayer(card);
    w->orderFront();
    settle();
    probe->sync();
    const uint32_t id = w->windowNumber();
    EXPECT_EQ(depthOf(c, id), 24);
    EXPECT_TRUE(shapeHolds(c, id, 100, 50)) << "the card";
    EXPECT_FALSE(shapeHolds(c, id, 5, 50)) << "clear around it";
    EXPECT_FALSE(shapeHolds(c, id, 21, 21)) << "its rounded corner";
  }
}

// A titled window (the colour chooser, an alert) is opaque but for the
// rounded corners of its frame: without a compositor those are cut away
// rather than shown black, and a borderless opaque window stays whole.
TEST_F(X11WindowTest, WithoutACompositorATitledWindowLosesOnlyItsRoundedCorners) {
  startDesktop();
  for (WindowStyleMask style : {windowstyle::kTitled | windowstyle::kClosable, windowstyle::kBorderless}) {
    SCOPED_TRACE(style);
    auto w = makeWindow(Rect::make(100, 300, 240, 120), style);
    w->setContentView(std::make_shared<ProbeView>(Color::white(1)));
    w->orderFront();
    settle();
    const uint32_t id = w->windowNumber();
    const bool titled = style != windowstyle::kBorderless;
    // Made in the screen's depth, as it shows the same there.
    EXPECT_EQ(depthOf(probe->c(), id), titled ? 24 : 32);
    EXPECT_EQ(shapeHolds(probe->c(), id, 0, 0), !titled) << "the corner";
    EXPECT_TRUE(shapeHolds(probe->c(), id, 120, 60)) << "the middle";
  }
}

// Two animations far apart, in opposite corners, are put as two small
// rectangles each frame, not as the box that holds both (the whole window).
TEST_F(X11WindowTest, FarApartAnimationsArePutAsTwoRectanglesEachFrame) {
  startDesktop();
  auto [w, view] = shownWhiteWindow();
  const double now = clock.media().now();
  for (Rect r : {Rect::make(8, 8, 16, 16), Rect::make(216, 96, 16, 16)}) {
    auto dot = Layer::create();
    dot->setFrame(r);
    dot->backgroundColor = kRed;
    dot->addAnimation(colourPulse(), "pulse", now);
    view->layer()->addSublayer(dot);
  }
  view->setNeedsDisplay();
  settle();
  const uint64_t frames = server().framesDrawn(), rects = server().rectanglesPut(), pixels = server().pixelsPut();
  pumpUntil([&] { return clock.media().now() > now + 0.6; }, 3);
  const uint64_t drawn = server().framesDrawn() - frames;
  ASSERT_GT(drawn, 5u);
  EXPECT_EQ(server().rectanglesPut() - rects, 2 * drawn);
  EXPECT_LE(server().pixelsPut() - pixels, drawn * 2 * 18 * 18);  // each dot and a pixel around it
}

// A translucent window cut to what it shows (no compositor here) whose
// animation keeps its outline is not cut again frame after frame, and so is
// never exposed by its own cuts: another client sees neither a shape change
// nor an exposure while it animates.
TEST_F(X11WindowTest, AnAnimationThatKeepsTheOutlineNeitherRecutsNorExposesTheWindow) {
  startDesktop();
  CardWindow shown = cardWindow();
  Window* w = shown.window.get();
  ProbeView* view = shown.view.get();
  Layer* card = shown.card.get();
  auto dot = Layer::create();  // on the card: its pixels stay opaque
  dot->setFrame(Rect::make(40, 40, 20, 20));
  dot->backgroundColor = kRed;
  card->addSublayer(dot);
  w->orderFront();
  settle();
  const uint32_t id = w->windowNumber();
  xcb_connection_t* c = probe->c();
  const uint32_t exposures = XCB_EVENT_MASK_EXPOSURE;
  xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &exposures);
  xcb_shape_select_input(c, id, 1);
  probe->sync();
  const uint8_t shapeNotify = xcb_get_extension_data(c, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
  const double now = clock.media().now();
  dot->addAnimation(colourPulse(), "pulse", now);
  view->setNeedsDisplay();
  settle();
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);  // the whole frame's own
  const uint64_t frames = server().framesDrawn();
  pumpUntil([&] { return clock.media().now() > now + 0.6; }, 3);
  settle();
  probe->sync();
  int recuts = 0, exposed = 0;
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
    const uint8_t type = e->response_type & 0x7f;
    recuts += type == shapeNotify;
    exposed += type == XCB_EXPOSE;
    free(e);
  }
  EXPECT_GT(server().framesDrawn() - frames, 5u);
  EXPECT_EQ(recuts, 0);
  EXPECT_EQ(exposed, 0);
  EXPECT_TRUE(shapeHolds(c, id, 50, 50));  // the dot, still inside the cut
}

// A glow that pulses takes the faint pixels at its edges below the cut's
// threshold as it dims. The cut changes by those pixels alone: a window
// below is exposed only where they are, never under the line, which shows
// all the while (cutting the whole redrawn band out and adding back what
// shows exposed all of it, every frame). Since the frames only fade, what
// dimmed out stays cut as the glow brightens again: after its first breath
// the cut holds still, and neither the window nor the one below is exposed
// again however long it breathes.
TEST_F(X11WindowTest, APulsingGlowIsCutWhereItDimsOnceAndThenHoldsItsCut) {
  startDesktop();
  xcb_connection_t* c = probe->c();
  // Ours goes at (100, 300) from the bottom, 200 × 100: rows 400..500 from the top.
  const xcb_window_t below = xcb_generate_id(c);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t values[] = {screen->white_pixel, 1, XCB_EVENT_MASK_EXPOSURE};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, below, probe->root(), 100, 400, 200, 100, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c, below);
  probe->sync();

  auto [w, view] = clearWindow();
  // A ring's line with its glow: the line stays above the cut's threshold
  // at the pulse's faintest, the glow's edge does not.
  auto ring = addRingLine(*view, /*glow=*/true);
  w->orderFront();
  settle();
  const uint32_t id = w->windowNumber();
  xcb_shape_select_input(c, id, 1);
  const uint32_t exposures = XCB_EVENT_MASK_EXPOSURE;
  xcb_change_window_attributes(c, id, XCB_CW_EVENT_MASK, &exposures);
  probe->sync();
  while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);

  const double now = clock.media().now();
  // At a rate, as the ring's own pulses: each breath shows the same values
  // at the same ticks, its faintest among them.
  auto pulse = BasicAnimation::fromTo("opacity", 1.0, 0.6, 0.2);
  pulse.autoreverses = true;
  pulse.repeatCount = kRepeatForever;
  pulse.framesPerSecond = 30;
  ring->addAnimation(pulse, "pulse", now);
  view->setNeedsDisplay();
  const uint8_t shapeNotify = xcb_get_extension_data(c, &xcb_shape_id)->first_event + XCB_SHAPE_NOTIFY;
  // The line's left side, halfway up: window pixel (30, 50).
  const int lineX = 30, lineY = 50;
  struct Seen {
    int recuts = 0, exposures = 0, overTheLine = 0, ours = 0;
  };
  const auto read = [&] {
    Seen seen;
    probe->sync();
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      const uint8_t type = e->response_type & 0x7f;
      seen.recuts += type == shapeNotify;
      if (type == XCB_EXPOSE) {
        const auto* x = reinterpret_cast<const xcb_expose_event_t*>(e);
        seen.exposures += x->window == below;
        seen.ours += x->window == id;
        seen.overTheLine += x->window == below && lineX >= x->x && lineX < x->x + x->width && lineY >= x->y &&
                            lineY < x->y + x->height;
      }
      free(e);
    }
    return seen;
  };
  // The first breaths: down to their faintest and back, twice, so that a
  // frame the loop was late for does not leave the faintest undrawn.
  pumpUntil([&] { return clock.media().now() > now + 0.85; }, 3);
  settle();
  const Seen first = read();
  EXPECT_GT(first.recuts, 0) << "the glow's edge goes below the threshold as it dims";
  EXPECT_GT(first.exposures, 0) << "what the glow let go of shows the window below";
  EXPECT_EQ(first.overTheLine, 0);
  // The breaths after it.
  const uint64_t frames = server().framesDrawn();
  pumpUntil([&] { return clock.media().now() > now + 1.65; }, 3);
  settle();
  const Seen later = read();
  EXPECT_GT(server().framesDrawn() - frames, 5u) << "it still breathes";
  EXPECT_EQ(later.recuts, 0);
  EXPECT_EQ(later.exposures, 0);
  EXPECT_EQ(later.ours, 0);
  EXPECT_TRUE(shapeHolds(c, id, lineX, lineY));
  EXPECT_FALSE(shapeHolds(c, id, 100, 50)) << "the ring's middle stays clear";
  // No pixel the cut keeps is fainter than the threshold, at any phase: none shows dark.
  const Image* drawn = server().lastDrawn(id);
  ASSERT_NE(drawn, nullptr);
  const std::vector<xcb_rectangle_t> shape = shapeOf(c, id);
  int darkKept = 0;
  for (int y = 0; y < drawn->height(); ++y)
    for (int x = 0; x < drawn->width(); ++x) darkKept += holds(shape, x, y) && drawn->pixel(x, y).a < 64;
  EXPECT_EQ(darkKept, 0);
}

// A ring that fades in from clear, a frame at a time, is cut to what it
// shows as it comes: frames that only fade still add what was clear.
TEST_F(X11WindowTest, ARingFadingInFromClearIsCutToItsLine) {
  startDesktop();
  auto [w, view] = clearWindow();
  auto ring = addRingLine(*view, /*glow=*/false);
  const double now = clock.media().now();
  auto fadeIn = BasicAnimation::fromTo("opacity", 0.0, 1.0, 0.3);
  ring->addAnimation(fadeIn, "in", now);
  w->orderFront();
  settle();
  const uint32_t id = w->windowNumber();
  pumpUntil([&] { return clock.media().now() > now + 0.5; }, 3);
  settle();
  probe->sync();
  EXPECT_TRUE(shapeHolds(probe->c(), id, 31, 50)) << "the line shows";
  EXPECT_FALSE(shapeHolds(probe->c(), id, 100, 50));
}

TEST_F(X11WindowTest, AnotherClientMovingTheWindowMovesOurWindow) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kWindowTitledStyle);
  w->orderFront();
  settle();
  probe->configure(w->windowNumber(), 50, 60, 320, 240);
  ASSERT_TRUE(pumpUntil([&] { return w->frame() == Rect::make(50, 800 - 60 - 240, 320, 240); }))
      << w->frame().size.width;
}

// Under a manager that places windows itself (sway, told through the
// placement sink), a window on every desktop keeps the place we gave it: a
// move by another is answered by telling the sink again. Others follow it.
TEST_F(X11WindowTest, AMovedWindowOnEveryDesktopIsPlacedAgainThroughTheSink) {
  startDesktop();
  struct Told {
    uint32_t xid;
    int x, y;
    bool sticky;
  };
  std::vector<Told> told;
  server().setPlacementSink([&](uint32_t xid, int x, int y, bool sticky) { told.push_back({xid, x, y, sticky}); });
  auto sticky = makeWindow(Rect::make(100, 300, 300, 200), windowstyle::kBorderless);
  sticky->setCollectionBehavior(collection::kCanJoinAllSpaces);
  auto titled = makeWindow(Rect::make(500, 300, 300, 200), kWindowTitledStyle);
  sticky->orderFront();
  titled->orderFront();
  settle();
  ASSERT_FALSE(told.empty());
  told.clear();
  const Rect kept = sticky->frame();
  probe->configure(sticky->windowNumber(), 50, 60, 300, 200);
  probe->configure(titled->windowNumber(), 70, 80, 300, 200);
  ASSERT_TRUE(pumpUntil([&] { return titled->frame().origin == Point{70, 800 - 80 - 200}; }));
  ASSERT_TRUE(pumpUntil([&] { return !told.empty(); }));
  EXPECT_EQ(sticky->frame(), kept);
  EXPECT_EQ(told.front().xid, sticky->windowNumber());
  EXPECT_EQ(told.front().x, 100);
  EXPECT_EQ(told.front().y, 800 - 300 - 200);
  EXPECT_TRUE(told.front().sticky);
  for (const Told& t : told) EXPECT_NE(t.xid, titled->windowNumber());
  server().setPlacementSink({});
}

TEST_F(X11WindowTest, TheManagerMovingATitledWindowMovesOurWindow) {
  startDesktop({}, true);
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kWindowTitledStyle);
  w->orderFront();
  ASSERT_TRUE(pumpUntil([&] { return probe->viewable(w->windowNumber()); }));
  settle();
  // What a pager or the user's drag asks of the manager.
  xcb_client_message_event_t e{};
  e.response_type = XCB_CLIENT_MESSAGE;
  e.format = 32;
  e.window = w->windowNumber();
  e.type = probe->atom("_NET_MOVERESIZE_WINDOW");
  e.data.data32[0] = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) | (2u << 12);
  e.data.data32[1] = 40;
  e.data.data32[2] = 70;
  e.data.data32[3] = 360;
  e.data.data32[4] = 260;
  xcb_send_event(probe->c(), 0, probe->root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&e));
  probe->sync();
  ASSERT_TRUE(pumpUntil([&] { return w->frame().size == Size{360, 260}; }));
  auto f = probe->frame(w->windowNumber());
  ASSERT_TRUE(f);
  EXPECT_EQ(w->frame().origin, (Point{static_cast<double>(f->x), 800.0 - f->y - 260}));
}

class Refusing : public WindowDelegate {
 public:
  bool windowShouldClose(Window&) override {
    ++asked;
    return allow;
  }
  int asked = 0;
  bool allow = false;
};

TEST_F(X11WindowTest, ACloseRequestGoesThroughTheWindowsShouldClosePath) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kWindowTitledStyle);
  Refusing delegate;
  w->setDelegate(&delegate);
  w->orderFront();
  settle();
  probe->sendDeleteRequest(w->windowNumber());
  ASSERT_TRUE(pumpUntil([&] { return delegate.asked == 1; }));
  EXPECT_TRUE(w->isVisible());
  delegate.allow = true;
  probe->sendDeleteRequest(w->windowNumber());
  ASSERT_TRUE(pumpUntil([&] { return w->isClosed(); }));
  settle();
  EXPECT_FALSE(probe->viewable(w->windowNumber()));
}

TEST_F(X11WindowTest, XftDpiScalesScreensAndWindows) {
  startDesktop("Xft.dpi:\t192\nXcursor.size:\t48\n");
  ASSERT_EQ(server().scale(), 2);
  auto screens = app->screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0].frame(), Rect::make(0, 0, 640, 400));
  EXPECT_EQ(screens[0].backingScaleFactor(), 2);
  auto w = makeWindow(Rect::make(100, 100, 200, 100), kWindowTitledStyle);
  w->setContentView(std::make_shared<ProbeView>(kRed));
  w->orderFront();
  settle();
  EXPECT_EQ(probe->frame(w->windowNumber()), (DisplayProbe::Frame{200, 2 * (400 - 100 - 128), 400, 256}));
  EXPECT_EQ(probe->pixel(w->windowNumber(), 300, 200), (Rgba8{255, 0, 0, 255}));
}

}  // namespace
}  // namespace gp::x11test
