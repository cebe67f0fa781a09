/*
 * Builds the argument vector that plays a named alert sound with whichever command-line player is
 * installed. Theme index text becomes folder names, and a search path becomes candidate player
 * paths; soundPlayerCommand then picks from those through the caller's `exists`, so nothing here
 * touches the disk or starts a process. The kinds of player are tried in a fixed order, and each
 * gets the volume in its own scale, where it takes one.
 */
#include "platform/system/SoundPlayerCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace gp {
namespace {

// The event-sound player takes its volume in decibels: 0 is full, each
// halving of the level about -6.
std::string decibels(double volume) {
  char buf[32];
  // Half volume gives 20 * log10(0.5) = -6.0206, written "-6.02". The volume must be above zero,
  // since log10(0) is minus infinity; soundPlayerCommand turns such values away first.
  const double db = 20.0 * std::log10(std::min(volume, 1.0)) + 0.0;
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, db, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  return std::string(buf, static_cast<size_t>(end - buf));
}

// pw-play's scale: 1 is full.
std::string fraction(double volume) {
  char buf[32];
  // to_chars ignores the locale, so the decimal separator stays a point: 0.25 gives "0.250".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::min(volume, 1.0), std::chars_format::fixed, 3);
  if (ec != std::errc()) return "1.000";
  return std::string(buf, static_cast<size_t>(end - buf));
}

}  // namespace

std::string_view themeSoundFor(std::string_view name) {
  for (std::string_view known : kAlertSoundNames) {
    // The match is exact, and the view returned is the table's, so it does not depend on the
    // caller's buffer.
    if (known == name) return known;
  }
  return {};
}

std::vector<std::string> soundThemeDirectories(std::string_view index) {
  std::vector<std::string> dirs;
  bool inTheme = false;
  while (!index.empty()) {
    // A last line without a newline makes find() return npos; both clamps keep the cuts inside the
    // text and let the loop end.
    const size_t end = std::min(index.find('\n'), index.size());
    std::string_view line = index.substr(0, end);
    index.remove_prefix(std::min(end + 1, index.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      inTheme = line == "[Sound Theme]";
      continue;
    }
    constexpr std::string_view kKey = "Directories=";
    if (!inTheme || !line.starts_with(kKey)) continue;
    line.remove_prefix(kKey.size());
    while (!line.empty()) {
      const size_t comma = std::min(line.find(','), line.size());
      std::string_view dir = line.substr(0, comma);
      line.remove_prefix(std::min(comma + 1, line.size()));
      while (!dir.empty() && dir.front() == ' ') dir.remove_prefix(1);
      while (!dir.empty() && dir.back() == ' ') dir.remove_suffix(1);
      // Keeps plain folder names only: "stereo, ../x,,5.1" yields "stereo" and "5.1".
      if (dir.empty() || dir.front() == '.' || dir.find('/') != std::string_view::npos) continue;
      dirs.emplace_back(dir);
    }
  }
  if (dirs.empty()) dirs.emplace_back("stereo");
  return dirs;
}

SoundPlayerPlaces soundPlayersOnPath(std::string_view searchPath, std::vector<std::string> soundDirs) {
  SoundPlayerPlaces places;
  places.soundDirs = std::move(soundDirs);
  while (!searchPath.empty()) {
    const size_t colon = searchPath.find(':');
    const std::string_view dir = searchPath.substr(0, colon);
    searchPath = colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
    if (dir.empty()) continue;  // not "the current folder": a player is never taken from there
    // Each list keeps the order of the search path, so an earlier folder wins later.
    places.canberraPlayers.push_back(std::string(dir) + "/canberra-gtk-play");
    places.pulsePlayers.push_back(std::string(dir) + "/paplay");
    places.pipewirePlayers.push_back(std::string(dir) + "/pw-play");
    places.alsaPlayers.push_back(std::string(dir) + "/aplay");
  }
  return places;
}

std::optional<std::vector<std::string>> soundPlayerCommand(std::string_view name, double volume,
                                                           const SoundPlayerPlaces& places,
                                                           const std::function<bool(const std::string&)>& exists) {
  const std::string_view base = themeSoundFor(name);
  // Written as a negation so that NaN is refused along with zero and negative volumes.
  if (base.empty() || !(volume > 0)) return std::nullopt;
  auto first = [&](const std::vector<std::string>& players) -> const std::string* {
    auto it = std::find_if(players.begin(), players.end(), exists);
    return it == players.end() ? nullptr : &*it;
  };
  auto soundFile = [&](std::initializer_list<std::string_view> extensions) -> std::optional<std::string> {
    // Folders come before extensions: a .wav in the first folder beats an .oga in the second.
    for (const std::string& dir : places.soundDirs) {
      for (std::string_view ext : extensions) {
        std::string file = dir + "/" + std::string(base) + std::string(ext);
        if (exists(file)) return file;
      }
    }
    return std::nullopt;
  };
  // This player looks the sound up by its id, so no file is searched for.
  if (const std::string* player = first(places.canberraPlayers)) {
    return std::vector<std::string>{*player, "--id=" + std::string(base), "--description=Glimmerpod",
                                    "--volume=" + decibels(volume)};
  }
  if (const std::string* player = first(places.pulsePlayers)) {
    auto file = soundFile({".oga", ".ogg", ".wav"});
    // The first kind of player found settles the choice; without a file for it, later kinds are
    // not tried.
    if (!file) return std::nullopt;
    // The sound server's scale: 65536 is full volume.
    const long level = std::lround(std::min(volume, 1.0) * 65536.0);
    // Half volume gives 32768.
    return std::vector<std::string>{*player, "--volume=" + std::to_string(level), *file};
  }
  if (const std::string* player = first(places.pipewirePlayers)) {
    auto file = soundFile({".oga", ".ogg", ".wav"});
    if (!file) return std::nullopt;
    return std::vector<std::string>{*player, "--volume=" + fraction(volume), *file};
  }
  if (const std::string* player = first(places.alsaPlayers)) {
    // aplay does not decode Ogg, so only .wav files count.
    auto file = soundFile({".wav"});
    if (!file) return std::nullopt;
    return std::vector<std::string>{*player, "-q", *file};
  }
  return std::nullopt;
}

}  // namespace gp
