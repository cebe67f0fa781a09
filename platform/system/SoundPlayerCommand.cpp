#include "platform/system/SoundPlayerCommand.h"

#include <algorithm>
#include <cmath>

namespace gp {

std::string_view themeSoundFor(std::string_view name) {
  struct Pair {
    std::string_view name, file;
  };
  static constexpr std::array<Pair, 14> kMap = {{{"Basso", "dialog-error"},
                                                 {"Blow", "service-logout"},
                                                 {"Bottle", "message-new-instant"},
                                                 {"Frog", "device-removed"},
                                                 {"Funk", "dialog-warning"},
                                                 {"Glass", "complete"},
                                                 {"Hero", "service-login"},
                                                 {"Morse", "phone-outgoing-calling"},
                                                 {"Ping", "bell"},
                                                 {"Pop", "message"},
                                                 {"Purr", "power-plug"},
                                                 {"Sosumi", "suspend-error"},
                                                 {"Submarine", "device-added"},
                                                 {"Tink", "audio-volume-change"}}};
  for (const auto& p : kMap) {
    if (p.name == name) return p.file;
  }
  return {};
}

SoundPlayerPlaces soundPlayersOnPath(std::string_view searchPath, std::vector<std::string> soundDirs) {
  SoundPlayerPlaces places;
  places.soundDirs = std::move(soundDirs);
  while (!searchPath.empty()) {
    const size_t colon = searchPath.find(':');
    const std::string_view dir = searchPath.substr(0, colon);
    searchPath = colon == std::string_view::npos ? std::string_view() : searchPath.substr(colon + 1);
    if (dir.empty()) continue;  // not "the current folder": a player is never taken from there
    places.pulsePlayers.push_back(std::string(dir) + "/paplay");
    places.alsaPlayers.push_back(std::string(dir) + "/aplay");
  }
  return places;
}

std::optional<std::vector<std::string>> soundPlayerCommand(std::string_view name, double volume,
                                                           const SoundPlayerPlaces& places,
                                                           const std::function<bool(const std::string&)>& exists) {
  const std::string_view base = themeSoundFor(name);
  if (base.empty() || !(volume > 0)) return std::nullopt;
  auto soundFile = [&](std::initializer_list<std::string_view> extensions) -> std::optional<std::string> {
    for (const std::string& dir : places.soundDirs) {
      for (std::string_view ext : extensions) {
        std::string file = dir + "/" + std::string(base) + std::string(ext);
        if (exists(file)) return file;
      }
    }
    return std::nullopt;
  };
  for (const std::string& player : places.pulsePlayers) {
    if (!exists(player)) continue;
    auto file = soundFile({".oga", ".ogg", ".wav"});
    if (!file) return std::nullopt;
    // The sound server's scale: 65536 is full volume.
    const long level = std::lround(std::min(volume, 1.0) * 65536.0);
    return std::vector<std::string>{player, "--volume=" + std::to_string(level), *file};
  }
  for (const std::string& player : places.alsaPlayers) {
    if (!exists(player)) continue;
    auto file = soundFile({".wav"});
    if (!file) return std::nullopt;
    return std::vector<std::string>{player, "-q", *file};
  }
  return std::nullopt;
}

}  // namespace gp
