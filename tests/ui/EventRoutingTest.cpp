// Events through a host: hit testing with overrides, presses that stay with
// the pressed view, first responder and the responder chain, key
// equivalents, monitors, first clicks in an inactive host, context menus,
// and click gesture recognisers.
#include <gtest/gtest.h>

#include "platform/ui/EventMonitors.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewHost.h"
#include "tests/ui/UiTestViews.h"

namespace gp {
namespace {

using test::RecordingView;

// Lets every click through to whatever lies beneath.
class PassThroughView : public RecordingView {
 public:
  using RecordingView::RecordingView;
  View* hitTest(Point) override { return nullptr; }
};

// Answers for its whole area so that its children never take clicks.
class WholeTargetView : public RecordingView {
 public:
  using RecordingView::RecordingView;
  View* hitTest(Point p) override {
    if (isHidden()) return nullptr;
    return bounds().contains(convertFromSuperview(p)) ? this : nullptr;
  }
};

struct Scene {
  ViewHost host;
  EventMonitors monitors;
  std::shared_ptr<RecordingView> root, left, right, rightChild, overlay, tab, tabIcon;
  // 300 × 100: left (0..100), right (100..200) with a child, a pass-through
  // overlay over both, and a tab (200..300) whose icon never takes clicks.
  Scene() : host({nullptr, &monitors, nullptr}) {
    root = std::make_shared<RecordingView>(Rect::make(0, 0, 300, 100));
    left = std::make_shared<RecordingView>(Rect::make(0, 0, 100, 100));
    right = std::make_shared<RecordingView>(Rect::make(100, 0, 100, 100));
    rightChild = std::make_shared<RecordingView>(Rect::make(10, 10, 20, 20));
    overlay = std::make_shared<PassThroughView>(Rect::make(0, 0, 200, 100));
    tab = std::make_shared<WholeTargetView>(Rect::make(200, 0, 100, 100));
    tabIcon = std::make_shared<RecordingView>(Rect::make(40, 40, 20, 20));
    root->addSubview(left);
    root->addSubview(right);
    right->addSubview(rightChild);
    root->addSubview(overlay);
    root->addSubview(tab);
    tab->addSubview(tabIcon);
    host.setRootView(root);
  }
  void click(Point p, int clicks = 1) {
    host.sendEvent(Event::mouse(EventType::LeftMouseDown, p, clicks));
    host.sendEvent(Event::mouse(EventType::LeftMouseUp, p, clicks));
  }
};

TEST(EventRoutingTest, HitTestingHonoursOverridesAndHiddenViews) {
  Scene s;
  struct Case {
    const char* name;
    Point p;
    View* expected;
  };
  const Case cases[] = {
      {"through the overlay to the left view", {50, 50}, s.left.get()},
      {"the deepest view", {115, 15}, s.rightChild.get()},
      {"the parent around the child", {150, 80}, s.right.get()},
      {"the tab over its icon", {250, 50}, s.tab.get()},
      {"outside everything", {350, 50}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s.host.viewAt(c.p), c.expected);
  }
  s.rightChild->setHidden(true);
  EXPECT_EQ(s.host.viewAt({115, 15}), s.right.get());
  s.right->setHidden(true);
  EXPECT_EQ(s.host.viewAt({115, 15}), s.root.get());
}

TEST(EventRoutingTest, APressStaysWithThePressedView) {
  Scene s;
  s.host.sendEvent(Event::mouse(EventType::LeftMouseDown, {50, 50}, 2));
  s.host.sendEvent(Event::mouse(EventType::LeftMouseDragged, {150, 50}));
  s.host.sendEvent(Event::mouse(EventType::LeftMouseUp, {250, 50}));
  EXPECT_EQ(s.left->log, (std::vector<std::string>{"down2", "drag", "up"}));
  EXPECT_TRUE(s.right->log.empty());
  EXPECT_TRUE(s.tab->log.empty());
  s.host.sendEvent(Event::scroll({150, 50}, 0, -3));
  EXPECT_EQ(s.right->log, (std::vector<std::string>{"scroll"}));
}

TEST(EventRoutingTest, UnhandledEventsClimbTheResponderChain) {
  Scene s;
  s.rightChild->swallowKeys = false;
  s.rightChild->acceptsFirst = true;
  s.click({115, 15});  // a click makes a view that accepts it the first responder
  EXPECT_EQ(s.host.firstResponder(), s.rightChild.get());
  s.host.sendEvent(Event::key(EventType::KeyDown, 0, "a"));
  EXPECT_EQ(s.right->log, (std::vector<std::string>{"key:a"}));
  // A view that does not handle mouse events passes them to its superview.
  auto plain = std::make_shared<View>(Rect::make(60, 60, 10, 10));
  s.right->addSubview(plain);
  s.click({165, 65});
  EXPECT_EQ(s.right->log, (std::vector<std::string>{"key:a", "down1", "up"}));
  // Removing the first responder from the tree clears it.
  s.rightChild->removeFromSuperview();
  EXPECT_EQ(s.host.firstResponder(), nullptr);
  // Refusals keep the old first responder.
  EXPECT_FALSE(s.host.makeFirstResponder(s.left.get()));
}

class KeyEquivalentView : public View {
 public:
  std::string key;
  Modifiers mods = 0;
  int fired = 0;
  bool performKeyEquivalent(const Event& e) override {
    if (e.charactersIgnoringModifiers == key && e.shortcutModifiers() == mods) {
      ++fired;
      return true;
    }
    return View::performKeyEquivalent(e);
  }
};

TEST(EventRoutingTest, KeyEquivalentsComeBeforeTheFirstResponder) {
  Scene s;
  auto shortcut = std::make_shared<KeyEquivalentView>();
  shortcut->key = "3";
  shortcut->mods = modifier::kCommand;
  s.right->addSubview(shortcut);
  s.left->acceptsFirst = true;
  s.host.makeFirstResponder(s.left.get());
  s.host.sendEvent(Event::key(EventType::KeyDown, 20, "3", modifier::kCommand | modifier::kCapsLock));
  EXPECT_EQ(shortcut->fired, 1);
  EXPECT_TRUE(s.left->log.empty());
  s.host.sendEvent(Event::key(EventType::KeyDown, 20, "3", modifier::kCommand | modifier::kShift));
  EXPECT_EQ(shortcut->fired, 1);
  EXPECT_EQ(s.left->log, (std::vector<std::string>{"key:3"}));
  shortcut->setHidden(true);  // hidden views take no key equivalents
  s.host.sendEvent(Event::key(EventType::KeyDown, 20, "3", modifier::kCommand));
  EXPECT_EQ(shortcut->fired, 1);
}

TEST(EventRoutingTest, LocalMonitorsPassChangeOrSwallowAndGlobalOnesObserve) {
  Scene s;
  std::vector<std::string> seen;
  auto swallowKeys = s.monitors.addLocalMonitor(maskOf(EventType::KeyDown), [&](const Event& e) -> std::optional<Event> {
    seen.push_back("local:" + e.characters);
    if (e.keyCode == keycode::kEscape) return std::nullopt;
    return e;
  });
  auto moveClicks = s.monitors.addLocalMonitor(maskOf({EventType::LeftMouseDown, EventType::LeftMouseUp}),
                                               [&](const Event& e) -> std::optional<Event> {
                                                 Event moved = e;
                                                 moved.locationInHost = {250, 50};
                                                 return moved;
                                               });
  auto global = s.monitors.addGlobalMonitor(maskOf(EventType::KeyDown), [&](const Event& e) { seen.push_back("global:" + e.characters); });
  s.left->acceptsFirst = true;
  s.host.makeFirstResponder(s.left.get());
  s.host.sendEvent(Event::key(EventType::KeyDown, keycode::kEscape, "\x1b"));
  s.host.sendEvent(Event::key(EventType::KeyDown, 0, "a"));
  EXPECT_EQ(s.left->log, (std::vector<std::string>{"key:a"}));
  s.click({50, 50});  // lands on the tab after the monitor moved it
  EXPECT_EQ(s.tab->log, (std::vector<std::string>{"down1", "up"}));
  s.monitors.runGlobal(Event::key(EventType::KeyDown, 0, "z"));
  EXPECT_EQ(seen, (std::vector<std::string>{"local:\x1b", "local:a", "global:z"}));
  EXPECT_EQ(s.monitors.localCount(), 2u);
  swallowKeys.cancel();
  s.host.sendEvent(Event::key(EventType::KeyDown, keycode::kEscape, "\x1b"));
  EXPECT_EQ(s.left->log.back(), "key:\x1b");
  EXPECT_EQ(s.monitors.localCount(), 1u);
}

// What the desktop asks its display for follows the global monitors alone:
// it hears each change of their union once, and nothing for local ones.
TEST(EventRoutingTest, TheGlobalMaskListenerHearsEachChangeOfWhatGlobalMonitorsWant) {
  EventMonitors monitors;
  std::vector<EventMask> heard;
  monitors.setGlobalMaskListener([&](EventMask m) { heard.push_back(m); });
  const EventMask keys = maskOf(EventType::KeyDown), presses = maskOf(EventType::LeftMouseDown);
  auto local = monitors.addLocalMonitor(keys, [](const Event& e) -> std::optional<Event> { return e; });
  auto a = monitors.addGlobalMonitor(presses, [](const Event&) {});
  auto b = monitors.addGlobalMonitor(keys | presses, [](const Event&) {});
  auto c = monitors.addGlobalMonitor(keys, [](const Event&) {});
  EXPECT_EQ(monitors.globalMask(), keys | presses);
  b.cancel();  // c still wants keys
  c.cancel();
  a.cancel();
  EXPECT_EQ(heard, (std::vector<EventMask>{presses, keys | presses, presses, 0}));
  // A listener set later hears what is wanted now.
  // Declared first, so it outlives the monitor whose cancelling at the end still reports.
  std::vector<EventMask> late;
  auto d = monitors.addGlobalMonitor(keys, [](const Event&) {});
  monitors.setGlobalMaskListener([&](EventMask m) { late.push_back(m); });
  EXPECT_EQ(late, std::vector<EventMask>{keys});
}

TEST(EventRoutingTest, AFirstClickOnAnInactiveHostOnlyReachesViewsThatAskForIt) {
  Scene s;
  s.host.setKey(false);
  s.click({50, 50});
  EXPECT_TRUE(s.host.isKey());
  EXPECT_TRUE(s.left->log.empty());
  s.host.setKey(false);
  s.left->takeFirstMouse = true;
  s.click({50, 50});
  EXPECT_EQ(s.left->log, (std::vector<std::string>{"down1", "up"}));
}

TEST(EventRoutingTest, SecondaryClicksAskForTheContextMenu) {
  Scene s;
  auto menu = std::shared_ptr<Menu>(reinterpret_cast<Menu*>(new int(0)), [](Menu* m) { delete reinterpret_cast<int*>(m); });
  s.right->setMenu(menu);
  s.host.sendEvent(Event::mouse(EventType::RightMouseDown, {115, 15}));  // on the child: climbs to right
  ASSERT_TRUE(s.host.lastContextMenu());
  EXPECT_EQ(s.host.lastContextMenu()->menu, menu);
  EXPECT_EQ(s.host.lastContextMenu()->view.lock(), s.right);
}

TEST(EventRoutingTest, ClickRecognizersFireOnReleaseInside) {
  Scene s;
  int clicks = 0, doubles = 0;
  auto single = std::make_shared<ClickGestureRecognizer>([&](GestureRecognizer&) { ++clicks; });
  auto twice = std::make_shared<ClickGestureRecognizer>([&](GestureRecognizer&) { ++doubles; });
  twice->numberOfClicksRequired = 2;
  s.right->addGestureRecognizer(single);
  s.right->addGestureRecognizer(twice);
  s.click({115, 15});  // on the child: the parent's recognisers see it
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubles, 0);
  s.click({150, 50}, 2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(doubles, 1);
  // Released outside, or dragged too far: no click.
  s.host.sendEvent(Event::mouse(EventType::LeftMouseDown, {150, 50}));
  s.host.sendEvent(Event::mouse(EventType::LeftMouseUp, {250, 50}));
  s.host.sendEvent(Event::mouse(EventType::LeftMouseDown, {150, 50}));
  s.host.sendEvent(Event::mouse(EventType::LeftMouseDragged, {160, 50}));
  s.host.sendEvent(Event::mouse(EventType::LeftMouseUp, {151, 50}));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(single->state(), GestureRecognizer::State::Failed);
  // The view itself still receives the events.
  EXPECT_FALSE(s.rightChild->log.empty());
  s.right->removeGestureRecognizer(single.get());
  s.click({150, 50});
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace gp
