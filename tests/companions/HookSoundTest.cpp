/*
 * Checks the steps from a settings file to a player's command line: a sound name is chosen, a
 * volume is read, and both become an argument list or nothing. File contents are passed in as
 * optional strings, where no value stands for a missing file. Installed programs and sound files
 * are a set of paths behind a predicate, so the rows describe whole machines without needing them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "companions/hook/AlertSound.h"

namespace gp::hook {
namespace {

TEST(HookSound, OnlyKnownNamesPlay) {
  struct Case {
    std::optional<std::string> file;
    // No value means silence. Missing or blank text falls back to the default, but an unknown name
    // does not: it plays nothing.
    std::optional<std::string_view> sound;
  } cases[] = {
      {std::nullopt, "complete"},  // missing: the default
      {"", "complete"},            // blank: the default
      {" \n", "complete"},
      {"bell", "bell"},
      {"  window-attention\n", "window-attention"},
      {"Glass", "complete"},        // a name older versions stored: its theme sound
      {"Funk\n", "dialog-warning"},
      {"Sosumi", "suspend-error"},
      {"off", std::nullopt},
      {"Bell", std::nullopt},  // names are exact
      {"glass", std::nullopt},
      {"audio-test-signal", std::nullopt},  // in the theme, but not an alert
      {"/usr/share/sounds/x.oga", std::nullopt},
      {"bell; rm -rf ~", std::nullopt},
      {"../bell", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.value_or("<missing>"));
    EXPECT_EQ(chosenSound(c.file, kDefaultDoneSound), c.sound);
  }
  EXPECT_EQ(chosenSound(std::nullopt, kDefaultNeedsSound), "dialog-warning");
  // Current names map to themselves, so old and current names can go through the same function.
  for (auto name : kAlertSoundNames) EXPECT_EQ(themeSoundFor(name), name);
}

// Text that is not a number to its last character, such as "0.5x", gives full volume. Numbers are
// clamped, so 1.7 and inf become 1 and -3 becomes 0. NaN fails every comparison and needs its own
// answer, which is 0.
TEST(HookSound, VolumeIsANumberBetweenZeroAndOne) {
  struct Case {
    std::optional<std::string> file;
    double volume;
  } cases[] = {{std::nullopt, 1},  {" 0.5\n", 0.5}, {"0.75", 0.75}, {"letters", 1}, {"1.7", 1},
               {"-3", 0},          {"nan", 0},      {"inf", 1},     {"0.5x", 1},    {"", 1}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(chosenVolume(c.file), c.volume) << c.file.value_or("<missing>");
}

TEST(HookSound, PlayerIsChosenFromWhatIsInstalled) {
  const std::string theme = "/usr/share/sounds/freedesktop/stereo/";
  const std::string canberra = "/usr/bin/canberra-gtk-play";
  struct Case {
    // Must be a current name. "Glass" gets no command even with everything installed, because old
    // names are translated earlier, by chosenSound.
    std::string name;
    // Each player wants its own unit. For 0.5, canberra-gtk-play gets 20 * log10(0.5) = -6.02
    // decibels and paplay gets 0.5 * 65536 = 32768; pw-play takes the fraction itself and aplay
    // gets no volume.
    double volume;
    bool onDisplay;
    // Where several would do, the rows fix the choice: canberra-gtk-play before paplay when there
    // is a display, pw-play before aplay, and .oga before .wav.
    std::set<std::string> present;
    std::optional<std::vector<std::string>> command;
  } cases[] = {
      {"complete", 1, true, {canberra, "/usr/bin/paplay", theme + "complete.oga"},
       std::vector<std::string>{canberra, "--id=complete", "--description=Glimmerpod", "--volume=0.00"}},
      {"dialog-warning", 0.5, true, {canberra},  // the event-sound player finds the theme itself
       std::vector<std::string>{canberra, "--id=dialog-warning", "--description=Glimmerpod", "--volume=-6.02"}},
      {"complete", 1, false, {canberra, "/usr/bin/paplay", theme + "complete.oga"},  // no display to start it on
       std::vector<std::string>{"/usr/bin/paplay", "--volume=65536", theme + "complete.oga"}},
      {"dialog-warning", 0.5, true, {"/bin/paplay", theme + "dialog-warning.oga", theme + "dialog-warning.wav"},
       std::vector<std::string>{"/bin/paplay", "--volume=32768", theme + "dialog-warning.oga"}},
      {"bell", 0.25, true, {"/usr/bin/pw-play", "/usr/bin/aplay", theme + "bell.oga"},
       std::vector<std::string>{"/usr/bin/pw-play", "--volume=0.250", theme + "bell.oga"}},
      {"complete", 1, true, {"/usr/bin/aplay", theme + "complete.wav"},
       std::vector<std::string>{"/usr/bin/aplay", "-q", theme + "complete.wav"}},
      {"complete", 1, true, {"/usr/bin/aplay", theme + "complete.oga"}, std::nullopt},  // the plain player reads no Ogg
      {"complete", 1, true, {theme + "complete.oga"}, std::nullopt},                    // no player
      {"complete", 1, true, {"/usr/bin/paplay"}, std::nullopt},                         // no sound theme
      {"complete", 0, true, {canberra, theme + "complete.oga"}, std::nullopt},          // silent
      {"Glass", 1, true, {canberra, "/usr/bin/paplay", theme + "complete.oga"}, std::nullopt},  // names only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.volume) + (c.onDisplay ? " on a display" : ""));
    // Paths must match exactly, so the /bin/paplay row passes only if that folder is tried as well
    // as /usr/bin.
    auto exists = [&](const std::string& p) { return c.present.count(p) > 0; };
    EXPECT_EQ(playerCommand(c.name, c.volume, c.onDisplay, exists), c.command);
  }
}

}  // namespace
}  // namespace gp::hook
