#pragma once
// The alert sounds as a sound player plays them: the sound theme's names
// (AlertSoundNames), each the name of its file in the theme, and the
// command line that plays one. The desktop's event-sound player
// (canberra-gtk-play) comes first: it finds the sound in the user's sound
// theme itself and plays it through the sound server; else the sound
// server's players, paplay or pw-play, with the theme's file; else aplay,
// which reads only WAV files and has no volume of its own. A name is only
// ever looked up in the list, never used as a path or a command.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/AlertSoundNames.h"

namespace gp {

// The sound-theme file (without folder or extension) of a name; empty for a
// name not in kAlertSoundNames.
std::string_view themeSoundFor(std::string_view name);

// Where the players and the theme's files are looked for, in order.
struct SoundPlayerPlaces {
  std::vector<std::string> canberraPlayers;  // paths of canberra-gtk-play
  std::vector<std::string> pulsePlayers;     // paths of paplay
  std::vector<std::string> pipewirePlayers;  // paths of pw-play
  std::vector<std::string> alsaPlayers;      // paths of aplay
  std::vector<std::string> soundDirs;        // folders of the theme's files
};

// The freedesktop sound theme's folder.
inline constexpr std::string_view kThemeSoundDir = "/usr/share/sounds/freedesktop/stereo";

// The folders a sound theme's index ("index.theme") lists under
// [Sound Theme] Directories=, comma-separated; plain folder names only (no
// "/", nothing starting with "."). "stereo" when it lists none.
std::vector<std::string> soundThemeDirectories(std::string_view indexTheme);

// Every player in each folder of a search path ("a:b:c", empty entries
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
