// The desktop portal's file chooser through a stand-in portal on a private
// bus: chosen paths, a cancel, a failing portal, an impostor's answer, and
// no portal at all, where the open panel shows its own chooser.
#include "platform/portal/PortalFileChooser.h"
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/OpenPanel.h"
#include "tests/x11/FakeFileChooser.h"
#include "tests/x11/X11TestDesktop.h"
#include "tests/support/SessionBusAt.h"

namespace gp::x11test {
namespace {

namespace fs = std::filesystem;

TEST(LocalPathOfUri, FileUrisOnlyWithTheirEscapesUndone) {
  struct Case {
    const char* uri;
    std::optional<std::string> path;
  } cases[] = {
      {"file:///home/ann/My%20Project", "/home/ann/My Project"},
      {"file://localhost/srv/x", "/srv/x"},
      {"file:///home/ann/%E4%B8%AD", "/home/ann/中"},
      {"file://otherhost/srv/x", std::nullopt},
      {"sftp://host/x", std::nullopt},
      {"file:///bad%2", std::nullopt},
      {"file:///nul%00byte", std::nullopt},
      {"file://", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(localPathOfUri(c.uri), c.path) << c.uri;
}

class PortalFileChooserTest : public X11Test {
 protected:
  PortalFileChooserTest() {
    fs::create_directories(root / "alpha");
    fs::create_directories(root / "beta gamma");
    std::ofstream(root / "logo.png") << "x";
    bus = PrivateBus::start();
  }

  std::string uri(const std::string& name) const {
    std::string escaped;
    for (char c : (root / name).string()) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return "file://" + escaped;
  }
  // Runs the panel to its answer; none when it is still open after a while.
  std::optional<ModalResponse> run(OpenPanel& panel) {
    std::optional<ModalResponse> answer;
    panel.begin([&](ModalResponse r) { answer = r; });
    EXPECT_FALSE(answer) << "never answered before begin() returns";
    pumpUntil([&] { return answer.has_value() || panel.window() != nullptr; });
    return answer;
  }

  gp::test::TempDir temp_;
  std::filesystem::path root = temp_.path();
  std::unique_ptr<PrivateBus> bus;
};

TEST_F(PortalFileChooserTest, TheDesktopsChooserAnswersForTheOpenPanel) {
  if (!bus) GTEST_SKIP() << "dbus-daemon is not installed";
  startDesktop();
  FakeFileChooser portal(loop, bus->address);
  ASSERT_TRUE(portal.ok());
  app->setDesktopFileChooser(std::make_shared<PortalFileChooser>(loop, test::sessionBusAt(loop, bus->address)));

  // Folders for Recent: several, each checked as the panel's own chooser would.
  OpenPanel folders(*app);
  folders.canChooseFiles = false;
  folders.canChooseDirectories = true;
  folders.allowsMultipleSelection = true;
  folders.prompt = "Add";
  folders.message = "Choose a folder to add to Recent";
  folders.parentWindow = 0x1e00004;
  portal.uris = {uri("alpha"), uri("beta gamma"), uri("logo.png"), "sftp://host/x"};
  EXPECT_EQ(run(folders), modalresponse::kOK);
  EXPECT_EQ(folders.paths(), (std::vector<std::string>{(root / "alpha").string(), (root / "beta gamma").string()}));
  EXPECT_EQ(folders.window(), nullptr) << "no chooser of our own";
  ASSERT_EQ(portal.asked.size(), 1u);
  EXPECT_EQ(portal.asked[0].parent, "x11:1e00004");
  EXPECT_EQ(portal.asked[0].title, "Choose a folder to add to Recent");
  EXPECT_EQ(portal.asked[0].acceptLabel, "Add");
  EXPECT_TRUE(portal.asked[0].directory);
  EXPECT_TRUE(portal.asked[0].multiple);

  // One picture with its types; an impostor's answer on the same request is ignored.
  OpenPanel picture(*app);
  picture.allowedFileTypes = {"png", "jpg"};
  picture.filterName = "Images";
  portal.uris = {uri("logo.png")};
  portal.impostorUris = {uri("alpha")};
  EXPECT_EQ(run(picture), modalresponse::kOK);
  EXPECT_EQ(picture.paths(), std::vector<std::string>{(root / "logo.png").string()});
  EXPECT_FALSE(portal.asked[1].directory);
  EXPECT_FALSE(portal.asked[1].multiple);
  EXPECT_EQ(portal.asked[1].patterns, (std::vector<std::string>{"*.[pP][nN][gG]", "*.[jJ][pP][gG]"}));
  EXPECT_NE(portal.asked[1].token, portal.asked[0].token) << "each request its own token";
  portal.impostorUris.clear();

  // The user cancels: the panel cancels, and shows nothing of its own.
  portal.code = 1;
  OpenPanel cancelled(*app);
  EXPECT_EQ(run(cancelled), modalresponse::kCancel);
  EXPECT_EQ(cancelled.window(), nullptr);

  // The portal's chooser fails: the panel's own chooser takes over.
  portal.code = 2;
  OpenPanel failed(*app);
  failed.canChooseFiles = false;
  failed.canChooseDirectories = true;
  EXPECT_FALSE(run(failed));
  ASSERT_NE(failed.window(), nullptr);
  EXPECT_TRUE(failed.isRunning());
  failed.cancel();
  settle();  // the chooser's window goes on the next turn, while the application stands
}

TEST_F(PortalFileChooserTest, WithoutAPortalThePanelShowsItsOwnChooser) {
  if (!bus) GTEST_SKIP() << "dbus-daemon is not installed";
  startDesktop();
  app->setDesktopFileChooser(std::make_shared<PortalFileChooser>(loop, test::sessionBusAt(loop, bus->address)));
  OpenPanel panel(*app);
  panel.canChooseFiles = false;
  panel.canChooseDirectories = true;
  panel.directory = root.string();
  std::optional<ModalResponse> answer;
  panel.begin([&](ModalResponse r) { answer = r; });
  ASSERT_TRUE(pumpUntil([&] { return panel.window() != nullptr; }));
  settle();
  EXPECT_TRUE(panel.window()->isVisible());
  EXPECT_FALSE(answer);
  EXPECT_TRUE(panel.choose({(root / "alpha").string()}));
  EXPECT_EQ(answer, modalresponse::kOK);
  settle();

  // No bus at all: the same.
  app->setDesktopFileChooser(std::make_shared<PortalFileChooser>(loop, test::sessionBusAt(loop, "unix:path=/nonexistent/bus")));
  OpenPanel offline(*app);
  offline.begin([](ModalResponse) {});
  ASSERT_TRUE(pumpUntil([&] { return offline.window() != nullptr; }));
  offline.cancel();
  settle();
}

}  // namespace
}  // namespace gp::x11test
