// The desktop's dark mode on a real display and bus: a settings manager of
// the test's own (a window owning the selection, its property the settings)
// and a portal of its own, each changed while the watch runs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/x11/X11DesktopAppearance.h"
#include "tests/support/PumpLoop.h"
#include "tests/x11/DisplayProbe.h"
#include "tests/x11/FakePortal.h"
#include "tests/x11/TestServers.h"
#include "tests/x11/XSettingsBytes.h"
#include "tests/support/SessionBusAt.h"

namespace gp::x11test {
namespace {

// A settings manager as the desktop runs one: owns _XSETTINGS_S0 with a
// window of its own, says so on the root, and rewrites the property.
class FakeSettingsManager {
 public:
  explicit FakeSettingsManager(DisplayProbe& probe) : probe_(probe) {}
  ~FakeSettingsManager() { quit(); }
  void start(const std::string& theme, const std::string& layout = "", const std::string& icons = "") {
    xcb_connection_t* c = probe_.c();
    window_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, probe_.root(), -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    setTheme(theme, layout, icons);
    const xcb_atom_t selection = probe_.atom("_XSETTINGS_S0");
    xcb_set_selection_owner(c, window_, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = probe_.root();
    m.type = probe_.atom("MANAGER");
    m.data.data32[0] = XCB_CURRENT_TIME;
    m.data.data32[1] = selection;
    m.data.data32[2] = window_;
    xcb_send_event(c, 0, probe_.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&m));
    probe_.sync();
  }
  // An empty layout or icon theme leaves that setting out.
  void setTheme(const std::string& theme, const std::string& layout = "", const std::string& icons = "") {
    XSettingsBytes bytes;
    bytes.integer("Net/CursorBlink", 1).string("Net/ThemeName", theme);
    if (!layout.empty()) bytes.string("Gtk/DecorationLayout", layout);
    if (!icons.empty()) bytes.string("Net/IconThemeName", icons);
    const std::string blob = bytes.bytes();
    const xcb_atom_t settings = probe_.atom("_XSETTINGS_SETTINGS");
    xcb_change_property(probe_.c(), XCB_PROP_MODE_REPLACE, window_, settings, settings, 8,
                        static_cast<uint32_t>(blob.size()), blob.data());
    probe_.sync();
  }
  void quit() {
    if (!window_) return;
    xcb_destroy_window(probe_.c(), window_);
    window_ = 0;
    probe_.sync();
  }

 private:
  DisplayProbe& probe_;
  xcb_window_t window_ = 0;
};

class X11DesktopAppearanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = VirtualDisplay::start();
    ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
    probe = std::make_unique<DisplayProbe>(display->name);
    ASSERT_TRUE(probe->ok());
    bus = PrivateBus::start();
    ASSERT_TRUE(bus) << "dbus-daemon did not start (scripts/setup installs it)";
    manager = std::make_unique<FakeSettingsManager>(*probe);
  }
  void TearDown() override {
    watch.reset();
    portal.reset();
    manager.reset();
    bus.reset();
    probe.reset();
    display.reset();
  }
  void startWatch() {
    watch = X11DesktopAppearance::start(loop, {display->name, test::sessionBusAt(loop, bus->address)});
    EXPECT_TRUE(watch->problems().empty()) << watch->problems().front();
    watch->setOnChange([this](Appearance a) { heard.push_back(a); });
  }
  bool pumpUntil(const std::function<bool()>& done, double timeout = 5) {
    return test::pumpLoopUntil(loop, clock, done, timeout, 0.005);
  }
  bool becomes(Appearance a) {
    return pumpUntil([&] { return watch->current() == a; });
  }

  SystemClock clock;
  RunLoop loop{clock.media()};
  std::unique_ptr<VirtualDisplay> display;
  std::unique_ptr<DisplayProbe> probe;
  std::unique_ptr<PrivateBus> bus;
  std::unique_ptr<FakeSettingsManager> manager;
  std::unique_ptr<FakePortal> portal;
  std::unique_ptr<X11DesktopAppearance> watch;
  std::vector<Appearance> heard;
};

TEST_F(X11DesktopAppearanceTest, WithoutAPortalTheSettingsManagersThemeIsFollowed) {
  manager->start("Adwaita-dark");
  startWatch();
  EXPECT_TRUE(becomes(Appearance::Dark));
  manager->setTheme("Adwaita");
  EXPECT_TRUE(becomes(Appearance::Light));
  manager->setTheme("Arc-Dark");
  EXPECT_TRUE(becomes(Appearance::Dark));
  // The manager goes: no theme is no preference.
  manager->quit();
  EXPECT_TRUE(becomes(Appearance::Light));
  // One comes back and announces itself.
  manager->start("Yaru-dark");
  EXPECT_TRUE(becomes(Appearance::Dark));
  // Each change heard once; the first appearance is read, not heard.
  EXPECT_EQ(heard, (std::vector<Appearance>{Appearance::Light, Appearance::Dark, Appearance::Light, Appearance::Dark}));
}

TEST_F(X11DesktopAppearanceTest, TheTitleBarLayoutIsReadAndFollowed) {
  manager->start("Adwaita", "close,minimize:");
  startWatch();
  std::vector<std::optional<std::string>> layouts;
  watch->setOnDecorationLayoutChange([&](const std::optional<std::string>& l) { layouts.push_back(l); });
  EXPECT_TRUE(pumpUntil([&] { return watch->decorationLayout() == std::optional<std::string>("close,minimize:"); }));
  manager->setTheme("Adwaita", "appmenu:minimize,close");
  EXPECT_TRUE(pumpUntil([&] { return watch->decorationLayout() == std::optional<std::string>("appmenu:minimize,close"); }));
  manager->setTheme("Adwaita-dark", "appmenu:minimize,close");  // another setting: the layout is not told again
  EXPECT_TRUE(becomes(Appearance::Dark));
  manager->setTheme("Adwaita-dark");  // the desktop stops saying
  EXPECT_TRUE(pumpUntil([&] { return !watch->decorationLayout(); }));
  EXPECT_EQ(layouts, (std::vector<std::optional<std::string>>{"appmenu:minimize,close", std::nullopt}));
}

TEST_F(X11DesktopAppearanceTest, ThePortalsColorSchemeWinsAndIsFollowedAsItChanges) {
  manager->start("Adwaita-dark");
  portal = std::make_unique<FakePortal>(loop, bus->address, 2);
  ASSERT_TRUE(portal->ok());
  startWatch();
  // The portal prefers light over the dark theme once it has answered.
  ASSERT_TRUE(pumpUntil([&] { return portal->reads == 1; }));
  EXPECT_TRUE(becomes(Appearance::Light));
  portal->setColorScheme(1);
  EXPECT_TRUE(becomes(Appearance::Dark));
  // Other settings of the namespace leave it alone.
  manager->setTheme("Adwaita");
  portal->changeOtherSetting();
  loop.runFor(0.2);
  EXPECT_EQ(watch->current(), Appearance::Dark);
  // No preference: the theme speaks again.
  portal->setColorScheme(0);
  EXPECT_TRUE(becomes(Appearance::Light));
  manager->setTheme("Adwaita-dark");
  EXPECT_TRUE(becomes(Appearance::Dark));
  EXPECT_EQ(portal->reads, 1);
}

TEST_F(X11DesktopAppearanceTest, AnOlderPortalIsReadThroughRead) {
  portal = std::make_unique<FakePortal>(loop, bus->address, 1, /*hasReadOne=*/false);
  ASSERT_TRUE(portal->ok());
  startWatch();
  EXPECT_TRUE(becomes(Appearance::Dark));
  EXPECT_EQ(portal->reads, 1);
  portal->setColorScheme(2);
  EXPECT_TRUE(becomes(Appearance::Light));
}

TEST_F(X11DesktopAppearanceTest, NothingToAskIsLightAndABrokenSettingsBlobIsNoTheme) {
  startWatch();
  loop.runFor(0.2);
  EXPECT_EQ(watch->current(), Appearance::Light);
  manager->start("Adwaita-dark");
  EXPECT_TRUE(becomes(Appearance::Dark));
  // A property that is not a settings blob counts as no theme, not as the last one.
  const xcb_atom_t settings = probe->atom("_XSETTINGS_SETTINGS");
  xcb_window_t owner = 0;
  {
    auto* r = xcb_get_selection_owner_reply(probe->c(), xcb_get_selection_owner(probe->c(), probe->atom("_XSETTINGS_S0")),
                                            nullptr);
    ASSERT_TRUE(r);
    owner = r->owner;
    free(r);
  }
  const std::string junk = "\x07garbage";
  xcb_change_property(probe->c(), XCB_PROP_MODE_REPLACE, owner, settings, settings, 8,
                      static_cast<uint32_t>(junk.size()), junk.data());
  probe->sync();
  EXPECT_TRUE(becomes(Appearance::Light));
}

TEST_F(X11DesktopAppearanceTest, TheIconThemeNameIsReadAndFollowed) {
  manager->start("Adwaita", "", "Papirus");
  startWatch();
  EXPECT_EQ(watch->iconThemeName(), "Papirus") << "known once started";
  std::vector<std::optional<std::string>> names;
  watch->setOnIconThemeChange([&](const std::optional<std::string>& name) { names.push_back(name); });
  manager->setTheme("Adwaita-dark", "", "Papirus");  // the theme alone changes: no icon news
  EXPECT_TRUE(becomes(Appearance::Dark));
  manager->setTheme("Adwaita-dark", "", "Mint-Y");
  EXPECT_TRUE(pumpUntil([&] { return names.size() == 1; }));
  manager->quit();
  EXPECT_TRUE(pumpUntil([&] { return names.size() == 2; }));
  EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"Mint-Y", std::nullopt}));
  EXPECT_EQ(watch->iconThemeName(), std::nullopt);
}

}  // namespace
}  // namespace gp::x11test
