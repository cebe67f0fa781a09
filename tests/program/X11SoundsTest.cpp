// The alert sounds on an X11 display: the program's desktop services play
// through the sound player found on the user's path, with the theme's file
// from the user's data folders and the chosen volume.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/desktops/IntegrationContext.h"
#include "app/desktops/Integrations.h"
#include "app/program/LinuxAppServices.h"
#include "platform/foundation/Files.h"
#include "platform/system/PlayerSounds.h"
#include "tests/support/TempDir.h"
#include "tests/x11/TestServers.h"

namespace gp {
namespace {

// Sets the variables for this test's process and puts the old ones back.
class ScopedEnv {
 public:
  void set(const char* name, const std::string& value) {
    const char* old = ::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(X11Sounds, PickingASoundStartsTheUsersPlayerWithTheThemeFileAndVolume) {
  auto display = x11test::VirtualDisplay::start();
  ASSERT_TRUE(display) << "Xvfb did not start (scripts/setup installs it)";
  test::TempDir home;
  ASSERT_TRUE(files::makeDirs(home.file("bin")).ok());
  ASSERT_TRUE(files::makeDirs(home.file("share/sounds/freedesktop/stereo")).ok());
  home.write("share/sounds/freedesktop/stereo/dialog-warning.oga", "not really sound");
  // Players that note their arguments beside themselves.
  for (const char* name : {"canberra-gtk-play", "paplay"}) {
    const std::string player = home.write(std::string("bin/") + name, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
    ASSERT_EQ(::chmod(player.c_str(), 0755), 0);
  }

  ScopedEnv env;
  env.set("HOME", home.path());
  env.set("XDG_CONFIG_HOME", home.file(".config"));
  env.set("XDG_DATA_HOME", home.file("none"));
  env.set("XDG_DATA_DIRS", home.file("share"));
  env.set("PATH", home.file("bin"));
  env.set("DISPLAY", display->name);
  env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.file("no-bus"));
  LinuxAppServices platform;
  SessionBusLink bus(platform.loop(), platform.environment().get("DBUS_SESSION_BUS_ADDRESS").value_or(""));
  IntegrationContext context{platform.loop(), platform.mediaClock(), platform.environment(), platform.log(),
                             platform.processes(), home.path(), home.file("run"), {}, bus};
  auto x11 = startX11Integration(context);
  ASSERT_TRUE(x11) << x11.error().message;
  auto sounds = std::dynamic_pointer_cast<PlayerSounds>((*x11)->services().sounds);
  ASSERT_TRUE(sounds) << "the X11 desktop plays its sounds through another player";
  auto playAndWait = [&](const std::string& name, double volume) {
    ASSERT_TRUE(sounds->play(name, volume).ok());
    for (int i = 0; i < 500 && sounds->playing() > 0; ++i) platform.loop().runFor(0.01);
    EXPECT_EQ(sounds->playing(), 0u) << "the player was never reaped";
  };

  // What the Settings rows do when a sound is picked or the volume let go:
  // the desktop's event-sound player, by the theme's name, in decibels.
  playAndWait("dialog-warning", 0.75);
  EXPECT_EQ(home.read("bin/canberra-gtk-play.args"),
            "--id=dialog-warning\n--description=Glimmerpod\n--volume=-2.50\n");
  // Without it, the sound server's player with the theme's file.
  ASSERT_EQ(::unlink(home.file("bin/canberra-gtk-play").c_str()), 0);
  playAndWait("dialog-warning", 0.75);
  EXPECT_EQ(home.read("bin/paplay.args"),
            "--volume=49152\n" + home.file("share/sounds/freedesktop/stereo/dialog-warning.oga") + "\n");
}

}  // namespace
}  // namespace gp
