// The desktop's dark mode reaches the program's windows: a portal of the
// test's own flips its colour scheme and an open window, following the
// "system" appearance, is drawn again in the other colours; a fixed
// appearance setting keeps it.
#include <gtest/gtest.h>

#include "app/desktops/display/AppearanceFollowing.h"
#include "platform/x11/X11DesktopAppearance.h"
#include "tests/x11/FakePortal.h"
#include "tests/x11/X11TestDesktop.h"
#include "tests/support/SessionBusAt.h"

namespace gp {
namespace {

// The two shades the test view paints, as 8-bit pixels: its 240/255 channels read back as 240 and
// its 20/255 channels as 20.
constexpr Rgba8 kLightPixel{240, 240, 240, 255};
constexpr Rgba8 kDarkPixel{20, 20, 20, 255};

class SystemAppearanceWiringTest : public x11test::X11Test {
 protected:
  // The bus comes first because the portal connects to its address. Nothing follows the desktop
  // yet; each test starts that itself, so it can set the portal's scheme beforehand.
  void SetUp() override {
    bus = x11test::PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
    startDesktop();
    portal = std::make_unique<x11test::FakePortal>(loop, bus->address, 0);
    ASSERT_TRUE(portal->ok());
    window = makeWindow(Rect::make(100, 100, 200, 120), windowstyle::kBorderless);
    auto view = std::make_shared<x11test::ProbeView>(Color::white(0));
    view->setBackgroundColor(DynamicColor{Color::rgb(240 / 255.0, 240 / 255.0, 240 / 255.0),
                                          Color::rgb(20 / 255.0, 20 / 255.0, 20 / 255.0)});
    window->setContentView(view);
    window->orderFront();
    settle();
  }
  // Users go before what they use: the follower and the portal while the loop and bus still run,
  // the window before the base class takes the desktop down, the bus last.
  void TearDown() override {
    desktopAppearance.reset();
    window.reset();
    portal.reset();
    X11Test::TearDown();
    bus.reset();
  }
  // Settles first, so drawing still pending is done, then samples the middle of the 200 by 120
  // window.
  Rgba8 shown() {
    settle();
    return probe->pixel(window->windowNumber(), 100, 60);
  }
  // Samples again and again, since a flip crosses the bus and a redraw before it reaches the
  // screen.
  bool showsPixel(Rgba8 expected) {
    return pumpUntil([&] { return shown() == expected; });
  }

  std::unique_ptr<x11test::PrivateBus> bus;
  std::unique_ptr<x11test::FakePortal> portal;
  std::unique_ptr<Window> window;
  std::unique_ptr<X11DesktopAppearance> desktopAppearance;
};

TEST_F(SystemAppearanceWiringTest, ADarkModeFlipRecoloursOpenWindowsUnlessTheSettingFixesOne) {
  ASSERT_EQ(shown(), kLightPixel);
  desktopAppearance = X11DesktopAppearance::start(loop, {display->name, test::sessionBusAt(loop, bus->address)});
  followSystemAppearance(*app, *desktopAppearance);
  // Waits for the starting read, so that the flips below can only arrive as change signals.
  ASSERT_TRUE(pumpUntil([&] { return portal->reads == 1; }));

  portal->setColorScheme(1);
  EXPECT_TRUE(pumpUntil([&] { return app->systemAppearance() == Appearance::Dark; }));
  EXPECT_TRUE(showsPixel(kDarkPixel));
  portal->setColorScheme(2);
  EXPECT_TRUE(showsPixel(kLightPixel));

  // The setting "light" holds against the desktop's dark; "system" follows again.
  app->setAppearance(Appearance::Light);
  portal->setColorScheme(1);
  // The dark must have reached the app before the pixel is sampled; otherwise a light pixel could
  // just mean the signal was still on its way.
  EXPECT_TRUE(pumpUntil([&] { return app->systemAppearance() == Appearance::Dark; }));
  EXPECT_EQ(shown(), kLightPixel);
  // No value lifts the fixed setting. The desktop is already dark, so the window must recolour
  // without another signal from the portal.
  app->setAppearance(std::nullopt);
  EXPECT_TRUE(showsPixel(kDarkPixel));
}

TEST_F(SystemAppearanceWiringTest, TheDesktopsAppearanceAtStartIsTakenAtOnce) {
  portal->setColorScheme(1);  // before the program starts: only its read can tell
  desktopAppearance = X11DesktopAppearance::start(loop, {display->name, test::sessionBusAt(loop, bus->address)});
  followSystemAppearance(*app, *desktopAppearance);
  EXPECT_TRUE(showsPixel(kDarkPixel));
  EXPECT_EQ(app->effectiveAppearance(), Appearance::Dark);
}

// A desktop that says where title-bar buttons go, and changes its mind.
class LayoutDesktop final : public SystemAppearance {
 public:
  Appearance current() const override { return Appearance::Light; }
  void setOnChange(ChangeHandler) override {}
  std::optional<std::string> decorationLayout() const override { return layout; }
  void setOnDecorationLayoutChange(LayoutHandler handler) override { onLayout = std::move(handler); }
  // Stores the layout before telling the handler, so decorationLayout() already agrees with what
  // the handler is given. Needs a handler set first.
  void change(std::optional<std::string> to) {
    layout = std::move(to);
    onLayout(layout);
  }
  // Buttons before the colon go left, those after it right: "close,minimize:" puts both on the
  // left, ":close" leaves the left empty.
  std::optional<std::string> layout = "close,minimize:";
  LayoutHandler onLayout;
};

TEST_F(SystemAppearanceWiringTest, TitleBarButtonsGoWhereTheDesktopSays) {
  LayoutDesktop desktop;
  followSystemAppearance(*app, desktop);
  using B = WindowButton;
  EXPECT_EQ(app->windowButtonLayout().left, (std::vector<B>{B::Close, B::Minimize}));
  desktop.change(":close");
  EXPECT_EQ(app->windowButtonLayout().right, (std::vector<B>{B::Close}));
  EXPECT_TRUE(app->windowButtonLayout().left.empty());
  // A desktop that stops naming a layout brings back the standard one, not the last one named.
  desktop.change(std::nullopt);
  EXPECT_EQ(app->windowButtonLayout(), WindowButtonLayout::standard());
  desktop.setOnDecorationLayoutChange(nullptr);
}

}  // namespace
}  // namespace gp
