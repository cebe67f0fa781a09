/*
 * Turns an alert into a player process that runs on its own. play reads the sound and volume files
 * through the store, chosenSound and chosenVolume reduce their text to a listed name and a number
 * from 0 to 1, playerCommand builds the argument list and spawnDetached starts it. A step that
 * yields nothing ends the alert silently.
 */
#include "companions/hook/AlertSound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "companions/hook/HookFileStore.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/HookFileNames.h"

extern char** environ;

namespace gp::hook {
namespace {

bool nonEmpty(const char* value) { return value && *value; }

bool pathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The argv entries point into `command`, so its strings must stay unchanged until posix_spawn
// returns. The command must not be empty, and its first item must be a path, since posix_spawn
// does not search PATH.
void spawnDetached(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  if (posix_spawnattr_init(&attr) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return;
  }
  // Away from the hook's pipes (Claude Code waits for them to close) and in a
  // session of its own, so the player outlives the hook quietly.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  // Actions run in the order added, so stderr copies the descriptor already opened on /dev/null.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // A blocked or ignored signal would stay so across exec, hence the empty mask and the default
  // SIGPIPE.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

std::optional<std::string_view> chosenSound(const std::optional<std::string>& fileText, std::string_view fallback) {
  std::string name = fileText ? text::trim(*fileText) : std::string();
  if (name.empty()) name = std::string(fallback);
  // A file the app has not rewritten yet may hold an older name.
  const std::string_view current = currentAlertSoundName(name);
  // Returns the list's own entry, since `current` may point into the local `name`.
  for (std::string_view known : kAlertSoundNames) {
    if (known == current) return known;
  }
  return std::nullopt;  // "off", or a name this hook does not know
}

double chosenVolume(const std::optional<std::string>& fileText) {
  std::string t = fileText ? text::trim(*fileText) : std::string();
  double v = 1;
  if (!t.empty()) {
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up: "0.5" gives 0.5, while "50%" stops at the percent sign and
    // gives 1.
    if (ec != std::errc() || ptr != t.data() + t.size()) v = 1;
  }
  // from_chars accepts "nan", and both comparisons below are false for it, so the clamp would let
  // it through.
  if (std::isnan(v)) return 0;
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

std::optional<std::vector<std::string>> playerCommand(std::string_view name, double volume, bool onDisplay,
                                                      const std::function<bool(const std::string&)>& exists) {
  SoundPlayerPlaces places = soundPlayersOnPath("/usr/bin:/bin", {std::string(kThemeSoundDir)});
  // The event-sound player needs a display to start.
  if (!onDisplay) places.canberraPlayers.clear();
  return soundPlayerCommand(name, volume, places, exists);
}

void SystemSoundPlayer::play(AlertKind kind) {
  bool done = kind == AlertKind::Done;
  auto name = chosenSound(store_.read(done ? hookfiles::kSoundDone : hookfiles::kSoundNeeds, 256),
                          done ? kDefaultDoneSound : kDefaultNeedsSound);
  if (!name) return;
  double volume = chosenVolume(store_.read(hookfiles::kSoundVolume, 256));
  const bool onDisplay = nonEmpty(std::getenv("DISPLAY")) || nonEmpty(std::getenv("WAYLAND_DISPLAY"));
  if (auto command = playerCommand(*name, volume, onDisplay, pathExists)) spawnDetached(*command);
}

}  // namespace gp::hook
