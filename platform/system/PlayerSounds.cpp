#include "platform/system/PlayerSounds.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/ChildReaper.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"
#include "platform/system/SoundPlayerCommand.h"

namespace gp {
namespace {

// A theme's index is a few lines; more than this is not one.
constexpr size_t kIndexCap = 64 * 1024;

// How often ended players are looked for while any runs.
constexpr double kReapInterval = 0.5;

bool readable(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

}  // namespace

struct PlayerSounds::State {
  ChildReaper reaper;
  bool reapPending = false;  // main loop only
};

PlayerSoundsOptions PlayerSoundsOptions::fromEnvironment(const Environment& environment) {
  PlayerSoundsOptions options;
  options.searchPath = environment.get("PATH").value_or("/usr/bin:/bin");
  // Each data folder's copy of the theme, in the folders its index lists.
  auto addTheme = [&options](const std::string& dataDir) {
    const std::string theme = dataDir + "/sounds/freedesktop";
    auto index = files::readFile(theme + "/index.theme", kIndexCap);
    for (const std::string& dir : soundThemeDirectories(index.ok() ? *index : std::string()))
      options.soundDirs.push_back(theme + "/" + dir);
  };
  std::string dataHome = environment.get("XDG_DATA_HOME").value_or("");
  if (dataHome.empty()) {
    const std::string home = environment.get("HOME").value_or("");
    if (!home.empty()) dataHome = home + "/.local/share";
  }
  if (!dataHome.empty()) addTheme(dataHome);
  std::string dataDirs = environment.get("XDG_DATA_DIRS").value_or("");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= dataDirs.size()) {
    const size_t colon = std::min(dataDirs.find(':', start), dataDirs.size());
    // Only absolute folders: a relative one would depend on where the app was started.
    if (colon > start && dataDirs[start] == '/') addTheme(dataDirs.substr(start, colon - start));
    start = colon + 1;
  }
  return options;
}

PlayerSounds::PlayerSounds(MainLoop& loop, SystemLog& log, PlayerSoundsOptions options)
    : loop_(loop), log_(log), options_(std::move(options)), state_(std::make_unique<State>()) {
  self_ = weak_.weakPtr();  // the factory is a later member: made only now
}

PlayerSounds::~PlayerSounds() = default;

std::vector<std::string> PlayerSounds::names() const { return {kAlertSoundNames.begin(), kAlertSoundNames.end()}; }

size_t PlayerSounds::playing() const { return state_->reaper.trackedCount(); }

Expected<void> PlayerSounds::play(const std::string& name, double volume) {
  if (themeSoundFor(name).empty()) return makeError("no sound named \"" + name + "\"");
  if (std::isnan(volume)) return makeError("the volume is not a number");
  volume = std::clamp(volume, 0.0, 1.0);
  if (volume == 0) return {};
  const SoundPlayerPlaces places = soundPlayersOnPath(options_.searchPath, options_.soundDirs);
  auto command = soundPlayerCommand(name, volume, places, readable);
  if (!command) {
    // Said to the caller too: a person who picked a sound to hear it learns why it is silent.
    bool noPlayer = true;
    for (const auto* players : {&places.canberraPlayers, &places.pulsePlayers, &places.pipewirePlayers, &places.alsaPlayers})
      noPlayer = noPlayer && std::none_of(players->begin(), players->end(), readable);
    const std::string why = noPlayer ? "no sound player (canberra-gtk-play, paplay, pw-play or aplay) is installed"
                                     : "the sound theme has no file for \"" + name + "\"";
    log_.log("GP sounds:", "cannot play " + name + ": " + why);
    return makeError(why);
  }
  SpawnOptions spawnOptions;
  spawnOptions.input = StdStream::Null;
  spawnOptions.output = StdStream::Null;
  spawnOptions.error = StdStream::Null;
  const std::string player = command->front();
  auto started = state_->reaper.spawn(*command, nullptr, spawnOptions, [this, player](pid_t, int code) {
    if (code != 0) log_.log("GP sounds:", player + " ended with " + std::to_string(code));
  });
  if (!started) {
    log_.log("GP sounds:", "cannot start " + player + ": " + started.error().message);
    return makeError("cannot start " + player + ": " + started.error().message);
  }
  reapLater();
  return {};
}

void PlayerSounds::reapLater() {
  loop_.async([weak = self_] {
    if (!weak || weak->state_->reapPending) return;
    weak->state_->reapPending = true;
    weak->loop_.after(kReapInterval, weak->weak_.bind([](PlayerSounds& sounds) {
      State& state = *sounds.state_;
      state.reapPending = false;
      state.reaper.reapFinished();
      if (state.reaper.trackedCount() > 0) sounds.reapLater();
    }));
  });
}

}  // namespace gp
