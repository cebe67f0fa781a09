#pragma once
// The named alert sounds played through the desktop's sound server: each
// play starts the first player found on the search path (SoundPlayerCommand:
// canberra-gtk-play, paplay, pw-play, aplay) at the volume, and returns at
// once; a timer on the main loop reaps the players that ended. Without a
// player or a theme file the sound is skipped with a line in the log. Any
// thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Sounds.h"

namespace gp {

class Environment;

struct PlayerSoundsOptions {
  std::string searchPath;              // where the players are looked for ("a:b:c")
  std::vector<std::string> soundDirs;  // the sound theme's folders, in order
  // The places a user's environment names: PATH, and the freedesktop
  // theme's folders (those its index.theme lists, else "stereo") under
  // XDG_DATA_HOME (or ~/.local/share) and each of XDG_DATA_DIRS.
  static PlayerSoundsOptions fromEnvironment(const Environment& environment);
};

class PlayerSounds final : public Sounds {
 public:
  PlayerSounds(MainLoop& loop, SystemLog& log, PlayerSoundsOptions options);
  ~PlayerSounds() override;
  PlayerSounds(const PlayerSounds&) = delete;
  PlayerSounds& operator=(const PlayerSounds&) = delete;

  std::vector<std::string> names() const override;
  Expected<void> play(const std::string& name, double volume) override;
  // Players started and not reaped yet.
  size_t playing() const;

 private:
  struct State;
  void reapLater();

  MainLoop& loop_;
  SystemLog& log_;
  PlayerSoundsOptions options_;
  std::unique_ptr<State> state_;
  // Made once on the main thread, at construction: a play on another thread
  // only copies it into the work it posts, which looks at it on the main thread.
  WeakPtr<PlayerSounds> self_;
  WeakPtrFactory<PlayerSounds> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
