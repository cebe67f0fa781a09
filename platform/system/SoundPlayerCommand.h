#pragma once
// The alert sounds as a sound player plays them: the fixed list of names,
// the file of the desktop's sound theme each stands for, and the command
// line that plays one (paplay with its volume, else aplay, which reads only
// WAV files and has no volume of its own). A name is only ever looked up in
// the list, never used as a path or a command.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

inline constexpr std::array<std::string_view, 14> kSoundNames = {
    "Basso", "Blow", "Bottle", "Frog", "Funk", "Glass", "Hero",
    "Morse", "Ping", "Pop", "Purr", "Sosumi", "Submarine", "Tink"};

// The sound-theme file (without folder or extension) that stands for a
// name; empty for a name not in kSoundNames.
std::string_view themeSoundFor(std::string_view name);

// Where the players and the theme's files are looked for, in order.
struct SoundPlayerPlaces {
  std::vector<std::string> pulsePlayers;  // paths of paplay
  std::vector<std::string> alsaPlayers;   // paths of aplay
  std::vector<std::string> soundDirs;     // folders of the theme's files
};

// The freedesktop sound theme's folder.
inline constexpr std::string_view kThemeSoundDir = "/usr/share/sounds/freedesktop/stereo";

// Both players in each folder of a search path ("a:b:c", empty entries
// skipped), and `soundDirs`.
SoundPlayerPlaces soundPlayersOnPath(std::string_view searchPath, std::vector<std::string> soundDirs);

// The player's argument list for a sound at a volume (0…1); none when the
// volume is 0 or not a number, or no player or sound file is there.
// `exists` says whether a path is there (injected so the choice can be
// checked without a sound system).
std::optional<std::vector<std::string>> soundPlayerCommand(std::string_view name, double volume,
                                                           const SoundPlayerPlaces& places,
                                                           const std::function<bool(const std::string&)>& exists);

}  // namespace gp
