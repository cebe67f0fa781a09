// Input made with XTEST reaches the right view through the presenter's routing.
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/x11/X11Keys.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

// Drives the application's windows with presses and keys that a separate probe connection makes on
// the display, then checks which view, menu or monitor heard them. The tests lay out their windows
// and settle before sending input, and turn points in a window into root pixels for the pointer.
// Events come back through the server, so arrival is awaited by pumping the loop, while absence is
// judged after a later event or a short fixed run.
constexpr WindowStyleMask kTitledStyle = windowstyle::kTitled | windowstyle::kClosable;

class X11InputTest : public X11Test {};

TEST_F(X11InputTest, AClickOnAButtonRunsItsAction) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kTitledStyle);
  auto content = std::make_shared<ProbeView>(Color::white(0.9));
  auto button = std::make_shared<Button>("Open");
  button->setFrame(Rect::make(100, 80, 100, 32));
  int pressed = 0;
  button->setAction([&](Control&) { ++pressed; });
  content->addSubview(button);
  w->setContentView(content);
  w->makeKeyAndOrderFront();
  settle();

  // {50, 16} is the middle of the 100 by 32 button in its own coordinates. The null view asks for
  // window coordinates, which rootPixel then turns into pixels of the display.
  auto [x, y] = rootPixel(*w, button->convertPointTo({50, 16}, nullptr));
  probe->click(x, y);
  ASSERT_TRUE(pumpUntil([&] { return pressed == 1; }));
  // A click beside it reaches the content view, not the button.
  auto [bx, by] = rootPixel(*w, {20, 20});
  probe->click(bx, by);
  ASSERT_TRUE(pumpUntil([&] { return content->downs >= 1; }));
  // Checked once the later press has arrived, so the count covers both clicks and not just the
  // first.
  EXPECT_EQ(pressed, 1);
}

TEST_F(X11InputTest, KeysReachTheKeyWindowWithOurCodesAndTheirText) {
  startDesktop();
  // This window is made key first and then gives way to the front one, so its empty list at the
  // end shows that keys follow the key window and not merely any window that could take them.
  auto back = makeWindow(Rect::make(50, 50, 200, 150), kTitledStyle);
  auto backView = std::make_shared<ProbeView>(Color::white(0.5));
  back->setContentView(backView);
  back->makeKeyAndOrderFront();
  auto front = makeWindow(Rect::make(400, 300, 300, 200), kTitledStyle);
  auto view = std::make_shared<ProbeView>(Color::white(0.8));
  front->setContentView(view);
  front->makeKeyAndOrderFront();
  front->makeFirstResponder(view.get());
  app->activate();
  settle();

  struct Key {
    uint16_t code;
    const char* text;
  } keys[] = {{keycode::kReturn, "\r"}, {0x00, "a"}, {keycode::kUpArrow, ""}, {keycode::kEscape, "\x1b"}};
  std::string typed;
  for (const Key& k : keys) {
    probe->key(static_cast<uint8_t>(xKeycodeFor(k.code)));
    typed += k.text;
  }
  // Four keys give only three characters, as the up arrow has a code but no text; that is why the
  // wait counts codes.
  ASSERT_TRUE(pumpUntil([&] { return view->keyCodes.size() == 4; })) << view->keyCodes.size();
  EXPECT_EQ(view->keyCodes, (std::vector<uint16_t>{keycode::kReturn, 0x00, keycode::kUpArrow, keycode::kEscape}));
  EXPECT_EQ(view->text, typed);
  EXPECT_TRUE(backView->keyCodes.empty());
}

TEST_F(X11InputTest, TheWheelScrollsAScrollView) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 100, 300, 300), kTitledStyle);
  auto scroll = std::make_shared<ScrollView>(Rect::make(0, 0, 300, 300));
  auto document = std::make_shared<ProbeView>(Color::rgb(0, 0, 1));
  // Without autoresizing the document keeps its height of 2000, which leaves 1700 to scroll beyond
  // the 300 the view shows.
  document->setAutoresizingMask(0);
  document->setFrame(Rect::make(0, 0, 300, 2000));
  scroll->setDocumentView(document);
  w->setContentView(scroll);
  w->makeKeyAndOrderFront();
  settle();
  Rect before = scroll->documentVisibleRect();

  auto [x, y] = rootPixel(*w, {150, 150});
  // The document shows its bottom: two notches up bring its upper part in.
  probe->click(x, y, 4);
  // X reports one wheel notch upwards as a press and release of button 4, so each click here is
  // one notch.
  probe->click(x, y, 4);
  ASSERT_TRUE(pumpUntil([&] { return scroll->documentVisibleRect() != before; }));
  // The notches may arrive apart, and the wait above can end after the first, so this one holds
  // out for the whole distance. minY grows because y runs upwards in the document.
  ASSERT_TRUE(pumpUntil([&] { return scroll->documentVisibleRect().minY() == before.minY() + 2 * ScrollView::kLineScroll; }));
}

TEST_F(X11InputTest, APressInAnotherApplicationReachesTheGlobalMonitorsAndClosesAMenu) {
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kTitledStyle);
  auto content = std::make_shared<ProbeView>(Color::white(0.9));
  w->setContentView(content);
  w->makeKeyAndOrderFront();
  // Another application's window, made by the probe's connection.
  xcb_window_t other = xcb_generate_id(probe->c());
  // The window selects button presses for the probe's connection, so X delivers the press to that
  // client and not to one of our windows.
  xcb_create_window(probe->c(), XCB_COPY_FROM_PARENT, other, probe->root(), 700, 400, 200, 150, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    std::vector<uint32_t>{XCB_EVENT_MASK_BUTTON_PRESS}.data());
  xcb_map_window(probe->c(), other);
  probe->sync();
  std::vector<EventType> seen;
  auto monitor = app->monitors().addGlobalMonitor(maskOf({EventType::LeftMouseDown, EventType::RightMouseDown}),
                                                  [&](const Event& e) { seen.push_back(e.type); });
  auto menu = std::make_shared<Menu>();
  menu->addItem(std::make_shared<MenuItem>("Quit Glimmerpod", [](MenuItem&) {}));
  app->popUpMenu(menu, {150, 450});
  settle();
  ASSERT_TRUE(app->openMenu());

  // The point lies within the 200 by 150 window placed at (700, 400). Button 3 is the right
  // button, hence the single RightMouseDown expected.
  probe->click(760, 460, 3);
  ASSERT_TRUE(pumpUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, std::vector<EventType>{EventType::RightMouseDown});
  EXPECT_FALSE(app->openMenu());
  // A press on our own window is not another application's.
  auto [x, y] = rootPixel(*w, {20, 20});
  probe->click(x, y);
  ASSERT_TRUE(pumpUntil([&] { return content->downs == 1; }));
  // The view has its press by now, but a wrong call to the monitor could still be on its way; the
  // extra run gives it time to show up.
  loop.runFor(0.1);
  EXPECT_EQ(seen.size(), 1u);
}

// Keys typed into another application reach a global monitor for keys (a
// ring without its caption goes when the user types), with our key codes
// and the modifiers held; keys typed into our own window do not.
TEST_F(X11InputTest, KeysTypedInAnotherApplicationReachAGlobalKeyMonitor) {
  constexpr uint16_t kLeftShift = 0x38;
  startDesktop();
  auto w = makeWindow(Rect::make(100, 300, 300, 200), kTitledStyle);
  auto content = std::make_shared<ProbeView>(Color::white(0.9));
  w->setContentView(content);
  w->makeKeyAndOrderFront();
  w->makeFirstResponder(content.get());
  app->activate();
  settle();
  std::vector<Event> seen;
  // Only key downs are asked for, so the releases the probe also makes do not add to the counts
  // below.
  auto monitor = app->monitors().addGlobalMonitor(maskOf(EventType::KeyDown), [&](const Event& e) { seen.push_back(e); });

  // Typed into our own window first: ours, not another application's.
  probe->key(static_cast<uint8_t>(xKeycodeFor(0x00)));
  ASSERT_TRUE(pumpUntil([&] { return content->keyCodes.size() == 1; }));
  loop.runFor(0.15);
  EXPECT_TRUE(seen.empty());

  xcb_window_t other = xcb_generate_id(probe->c());
  xcb_create_window(probe->c(), XCB_COPY_FROM_PARENT, other, probe->root(), 700, 400, 200, 150, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                    std::vector<uint32_t>{XCB_EVENT_MASK_KEY_PRESS}.data());
  xcb_map_window(probe->c(), other);
  probe->sync();
  // X sends keys to the window holding the input focus, so it is moved there directly. A window
  // that is not viewable is refused the focus, which is why mapping and a sync come first.
  xcb_set_input_focus(probe->c(), XCB_INPUT_FOCUS_POINTER_ROOT, other, XCB_CURRENT_TIME);
  probe->sync();
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
  // Shift goes down before A and is heard as a key of its own. With the Escape before it that
  // makes three events, the last carrying the Shift modifier and the text "A".
  probe->chord({static_cast<uint8_t>(xKeycodeFor(kLeftShift)), static_cast<uint8_t>(xKeycodeFor(0x00))});
  ASSERT_TRUE(pumpUntil([&] { return seen.size() >= 3; })) << seen.size();
  EXPECT_EQ(seen[0].keyCode, keycode::kEscape);
  EXPECT_EQ(seen[1].keyCode, kLeftShift);
  EXPECT_EQ(seen[2].keyCode, 0x00);
  EXPECT_TRUE(seen[2].modifiers & modifier::kShift);
  EXPECT_EQ(seen[2].characters, "A");
  // Still only the key typed at the start: nothing typed into the other window reached our view.
  EXPECT_EQ(content->keyCodes.size(), 1u);

  // Gone with the monitor.
  monitor.cancel();
  // The count is taken afresh rather than assumed to be three, since the wait above also accepts
  // more.
  const size_t before = seen.size();
  probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kEscape)));
  loop.runFor(0.2);
  EXPECT_EQ(seen.size(), before);
}

}  // namespace
}  // namespace gp::x11test
