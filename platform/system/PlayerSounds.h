#pragma once
// The named alert sounds played by the desktop's sound player: each play
// starts paplay (at the volume) or aplay on the search path with the sound
// theme's file, and returns at once; a timer on the main loop reaps the
// players that ended. Without a player or a theme file the sound is skipped
// with a line in the log. Any thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/Sounds.h"

namespace gp {

class Environment;

struct PlayerSoundsOptions {
  std::string searchPath;              // where paplay and aplay are looked for ("a:b:c")
  std::vector<std::string> soundDirs;  // the sound theme's folders, in order
  // The places a user's environment names: PATH, and the theme's folder
  // under XDG_DATA_HOME (or ~/.local/share) and each of XDG_DATA_DIRS.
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
  std::shared_ptr<State> state_;
};

}  // namespace gp
