// The alert sounds through a player: where players and theme files are
// looked for, the command each finds, and real plays through a stand-in
// player that notes its arguments and is reaped once it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <set>

#include "platform/foundation/Files.h"
#include "platform/foundation/MapEnvironment.h"
#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/PlayerSounds.h"
#include "platform/system/SoundPlayerCommand.h"
#include "tests/support/TempDir.h"
#include "tests/support/PumpLoop.h"

namespace gp {
namespace {

// The environment is a map handed to fromEnvironment, so the variables of the process running the
// tests play no part. The user's own data folder comes before the shared ones, and the order
// decides which file wins later. In the last case HOME and XDG_DATA_HOME are both missing, so no
// user folder is listed, and "share::/x:" splits into "share", "", "/x" and "", of which only the
// absolute "/x" stays.
TEST(PlayerSounds, ThePlacesComeFromTheUsersEnvironment) {
  struct Case {
    const char* what;
    MapEnvironment env;
    std::string searchPath;
    std::vector<std::string> soundDirs;
  } cases[] = {
      {"everything named",
       {{"PATH", "/opt/bin:/usr/bin"}, {"XDG_DATA_HOME", "/d"}, {"XDG_DATA_DIRS", "/a:/b"}, {"HOME", "/h"}},
       "/opt/bin:/usr/bin",
       {"/d/sounds/freedesktop/stereo", "/a/sounds/freedesktop/stereo", "/b/sounds/freedesktop/stereo"}},
      {"the defaults",
       {{"HOME", "/h"}},
       "/usr/bin:/bin",
       {"/h/.local/share/sounds/freedesktop/stereo", "/usr/local/share/sounds/freedesktop/stereo",
        "/usr/share/sounds/freedesktop/stereo"}},
      {"relative and empty data folders are skipped",
       {{"PATH", "/bin"}, {"XDG_DATA_DIRS", "share::/x:"}},
       "/bin",
       {"/x/sounds/freedesktop/stereo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PlayerSoundsOptions o = PlayerSoundsOptions::fromEnvironment(c.env);
    EXPECT_EQ(o.searchPath, c.searchPath);
    EXPECT_EQ(o.soundDirs, c.soundDirs);
  }
}

// soundThemeDirectories works on the text of an index alone and keeps the order listed there. It
// falls back to "stereo" when the text is empty or the list stands in another section. Entries
// that would lead out of the theme's folder are dropped one by one, so "ok" survives next to
// "../../etc".
TEST(PlayerSounds, TheThemesFoldersAreThoseItsIndexLists) {
  struct Case {
    const char* index;
    std::vector<std::string> dirs;
  } cases[] = {
      {"[Sound Theme]\nName=Default\nDirectories=stereo\n\n[stereo]\nOutputProfile=stereo\n", {"stereo"}},
      {"[Sound Theme]\r\nDirectories=5.1, stereo\r\n", {"5.1", "stereo"}},
      {"", {"stereo"}},                                               // no index
      {"[stereo]\nDirectories=elsewhere\n", {"stereo"}},             // not the theme's own section
      {"[Sound Theme]\nDirectories=../../etc,/tmp,.hidden,ok\n", {"ok"}},  // plain names only
  };
  for (const Case& c : cases) EXPECT_EQ(soundThemeDirectories(c.index), c.dirs) << c.index;

  // The same rule through real folders: the index under the data home gives two folders in its own
  // order, surround before stereo, while "/u" has no index and gets the single default.
  test::TempDir data;
  ASSERT_TRUE(files::makeDirs(data.file("sounds/freedesktop")).ok());
  data.write("sounds/freedesktop/index.theme", "[Sound Theme]\nDirectories=surround,stereo\n");
  const PlayerSoundsOptions o =
      PlayerSoundsOptions::fromEnvironment(MapEnvironment{{"XDG_DATA_HOME", data.path()}, {"XDG_DATA_DIRS", "/u"}});
  EXPECT_EQ(o.soundDirs, (std::vector<std::string>{data.file("sounds/freedesktop/surround"),
                                                   data.file("sounds/freedesktop/stereo"),
                                                   "/u/sounds/freedesktop/stereo"}));
}

// soundPlayersOnPath only builds candidate paths and looks at no disk, which is why both /p1 and
// /p2 appear for each player. Whether one is there is asked later, through the callback given to
// soundPlayerCommand.
TEST(PlayerSounds, ThePlayerIsTheFirstOnThePathAndTheFileTheFirstInTheFolders) {
  // An empty entry is not the current folder.
  const SoundPlayerPlaces places = soundPlayersOnPath("/p1::/p2", {"/home/s", "/usr/s"});
  EXPECT_EQ(places.canberraPlayers, (std::vector<std::string>{"/p1/canberra-gtk-play", "/p2/canberra-gtk-play"}));
  EXPECT_EQ(places.pulsePlayers, (std::vector<std::string>{"/p1/paplay", "/p2/paplay"}));
  EXPECT_EQ(places.pipewirePlayers, (std::vector<std::string>{"/p1/pw-play", "/p2/pw-play"}));
  EXPECT_EQ(places.alsaPlayers, (std::vector<std::string>{"/p1/aplay", "/p2/aplay"}));
  // The kind of player outranks its place on the path: with /p1/aplay and /p2/paplay present,
  // paplay wins. Each kind takes the volume in its own scale: paplay as a share of 65536 (0.25
  // gives 16384), pw-play as a plain factor, canberra-gtk-play in decibels (20 * log10(0.5) is
  // -6.02), and aplay gets none.
  struct Case {
    const char* what;
    double volume;
    std::set<std::string> present;
    std::optional<std::vector<std::string>> command;
  } cases[] = {
      {"user's theme file first", 0.25, {"/p2/paplay", "/home/s/service-login.oga", "/usr/s/service-login.oga"},
       std::vector<std::string>{"/p2/paplay", "--volume=16384", "/home/s/service-login.oga"}},
      {"the pulse player before the plain one", 1, {"/p1/aplay", "/p2/paplay", "/usr/s/service-login.wav"},
       std::vector<std::string>{"/p2/paplay", "--volume=65536", "/usr/s/service-login.wav"}},
      {"the plain one reads WAV only", 1, {"/p1/aplay", "/usr/s/service-login.oga", "/home/s/service-login.wav"},
       std::vector<std::string>{"/p1/aplay", "-q", "/home/s/service-login.wav"}},
      {"the event-sound player before all, without a file of ours", 0.5, {"/p2/canberra-gtk-play", "/p1/paplay"},
       std::vector<std::string>{"/p2/canberra-gtk-play", "--id=service-login", "--description=Glimmerpod",
                                "--volume=-6.02"}},
      {"the pipewire player after the pulse one", 0.8, {"/p1/pw-play", "/usr/s/service-login.oga"},
       std::vector<std::string>{"/p1/pw-play", "--volume=0.800", "/usr/s/service-login.oga"}},
      {"no player", 1, {"/usr/s/service-login.oga"}, std::nullopt},
      {"no file", 1, {"/p1/paplay"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A path exists only if the case lists it, letter for letter, so no case depends on what the
    // machine has installed.
    auto exists = [&](const std::string& p) { return c.present.count(p) > 0; };
    EXPECT_EQ(soundPlayerCommand("service-login", c.volume, places, exists), c.command);
  }
}

// Real child processes run here, but they are shell scripts in a temporary folder, so no sound
// device is needed.
class PlayerSoundsPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files::makeDirs(dir.file("bin")).ok());
    ASSERT_TRUE(files::makeDirs(dir.file("theme")).ok());
    // The content does not matter, since the scripts never open the file; only its name and
    // presence count.
    dir.write("theme/complete.oga", "not really sound");
  }
  // A player that writes its arguments next to itself, one a line.
  void installPlayer(const std::string& name, const std::string& body = "printf '%s\\n' \"$@\" > \"$0.args\"") {
    const std::string p = dir.write("bin/" + name, "#!/bin/sh\n" + body + "\n");
    // Without the execute bit the script could not be started as a program.
    ASSERT_EQ(::chmod(p.c_str(), 0755), 0);
  }
  bool pumpUntil(const std::function<bool()>& done, double timeout = 5) {
    return test::pumpLoopUntil(loop, clock, done, timeout, 0.01);
  }

  test::TempDir dir;
  SystemClock clock;
  // Built from the clock, so it must stay declared after it: members are initialised in the order
  // of declaration.
  RunLoop loop{clock.media()};
  RecordingSystemLog log;
};

TEST_F(PlayerSoundsPlayTest, APlayStartsThePlayerWithTheFileAndVolumeAndReapsIt) {
  installPlayer("paplay");
  PlayerSounds s(loop, log, {dir.file("bin"), {dir.file("theme")}});
  ASSERT_TRUE(s.play("complete", 0.5).ok());
  // play() returns while the script may still be running, so its arguments are read only after it
  // has been reaped. The volume expected below is 0.5 * 65536 = 32768.
  ASSERT_TRUE(pumpUntil([&] { return s.playing() == 0; })) << "the player was never reaped";
  EXPECT_EQ(dir.read("bin/paplay.args"), "--volume=32768\n" + dir.file("theme/complete.oga") + "\n");
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PlayerSoundsPlayTest, WhatCannotPlayIsLoggedOrRefused) {
  PlayerSounds s(loop, log, {dir.file("bin"), {dir.file("theme")}});
  // No player: a line in the log, and a reason for the one who asked to hear it.
  auto silent = s.play("complete", 1);
  ASSERT_FALSE(silent.ok());
  EXPECT_NE(silent.error().message.find("no sound player"), std::string::npos) << silent.error().message;
  ASSERT_EQ(log.linesIn("GP sounds:").size(), 1u);
  EXPECT_NE(log.lines()[0].find("complete"), std::string::npos);
  // A player but no file for the sound: that is the reason given.
  installPlayer("aplay");
  // The player was installed after `s` was built and is found all the same, so the search happens
  // at each play. This refusal is logged too, as the second line.
  auto noFile = s.play("bell", 1);
  ASSERT_FALSE(noFile.ok());
  EXPECT_NE(noFile.error().message.find("no file for \"bell\""), std::string::npos) << noFile.error().message;
  ASSERT_TRUE(files::remove(dir.file("bin/aplay")).ok());
  // A player that fails is logged once reaped.
  installPlayer("paplay", "exit 3");
  // Starting succeeds even though the script will fail: its exit status is known only once it is
  // reaped, which adds the third line while the loop runs.
  EXPECT_TRUE(s.play("complete", 1).ok());
  ASSERT_TRUE(pumpUntil([&] { return log.linesIn("GP sounds:").size() == 3; }));
  EXPECT_NE(log.lines()[2].find("ended with 3"), std::string::npos) << log.lines()[2];
  // Unknown names and volumes that are not numbers are the caller's fault.
  EXPECT_FALSE(s.play("../complete", 1).ok());
  EXPECT_FALSE(s.play("Glass", 1).ok()) << "older names are the settings' to map";
  EXPECT_FALSE(s.play("complete", std::nan("")).ok());
  // Silent is nothing to start.
  EXPECT_TRUE(s.play("complete", 0).ok());
  EXPECT_TRUE(s.play("complete", -2).ok());
  // Checked without running the loop in between, so a player started by either silent call would
  // still be counted.
  EXPECT_EQ(s.playing(), 0u);
  EXPECT_EQ(s.names().size(), kAlertSoundNames.size());
}

}  // namespace
}  // namespace gp
