#include <gtest/gtest.h>

#include <set>
#include <string>

#include "companions/hook/AlertSound.h"

namespace gp::hook {
namespace {

TEST(HookSound, OnlyKnownNamesPlay) {
  struct Case {
    std::optional<std::string> file;
    std::optional<std::string_view> sound;
  } cases[] = {
      {std::nullopt, "Glass"},         // missing: the default
      {"", "Glass"},                   // blank: the default
      {" \n", "Glass"},
      {"Hero", "Hero"},
      {"  Submarine\n", "Submarine"},
      {"off", std::nullopt},
      {"hero", std::nullopt},          // names are exact
      {"/usr/share/sounds/x.oga", std::nullopt},
      {"Glass; rm -rf ~", std::nullopt},
      {"../Glass", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.value_or("<missing>"));
    EXPECT_EQ(chosenSound(c.file, "Glass"), c.sound);
  }
  EXPECT_EQ(chosenSound(std::nullopt, "Funk"), "Funk");
  for (auto name : kSoundNames) EXPECT_FALSE(themeSoundFor(name).empty()) << name;
}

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
  struct Case {
    std::string name;
    double volume;
    std::set<std::string> present;
    std::optional<std::vector<std::string>> command;
  } cases[] = {
      {"Glass", 1, {"/usr/bin/paplay", theme + "complete.oga"},
       std::vector<std::string>{"/usr/bin/paplay", "--volume=65536", theme + "complete.oga"}},
      {"Funk", 0.5, {"/bin/paplay", theme + "dialog-warning.oga", theme + "dialog-warning.wav"},
       std::vector<std::string>{"/bin/paplay", "--volume=32768", theme + "dialog-warning.oga"}},
      {"Glass", 1, {"/usr/bin/aplay", theme + "complete.wav"},
       std::vector<std::string>{"/usr/bin/aplay", "-q", theme + "complete.wav"}},
      {"Glass", 1, {"/usr/bin/aplay", theme + "complete.oga"}, std::nullopt},  // the plain player reads no Ogg
      {"Glass", 1, {theme + "complete.oga"}, std::nullopt},                    // no player
      {"Glass", 1, {"/usr/bin/paplay"}, std::nullopt},                         // no sound theme
      {"Glass", 0, {"/usr/bin/paplay", theme + "complete.oga"}, std::nullopt}, // silent
      {"Nope", 1, {"/usr/bin/paplay", theme + "complete.oga"}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.volume));
    auto exists = [&](const std::string& p) { return c.present.count(p) > 0; };
    EXPECT_EQ(playerCommand(c.name, c.volume, exists), c.command);
  }
}

}  // namespace
}  // namespace gp::hook
