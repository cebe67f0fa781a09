#pragma once
// The alert sounds: one when a turn ends, one when a session needs the user.
// The app's settings name them in the data directory ("sound-done",
// "sound-needs", "sound-volume"). A name is only ever looked up in a fixed
// list of the sound theme's names (a name older versions stored reads as
// the theme sound it stands for), never used as a path or a command. A
// player at its fixed place (the desktop's event-sound player on a display,
// else the sound server's paplay or pw-play, else aplay) is started detached
// and never waited for; without one, nothing plays.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/AlertSoundNames.h"
#include "platform/system/SoundPlayerCommand.h"

namespace gp::hook {

class HookFileStore;

enum class AlertKind { Done, Needs };

inline constexpr std::string_view kSoundOff = "off";

// The sound a sound file asks for: `fallback` when the file is missing or
// blank, nullopt for "off" and for any name not in kAlertSoundNames.
std::optional<std::string_view> chosenSound(const std::optional<std::string>& fileText, std::string_view fallback);

// The volume file as a number in 0...1: 1 when missing, blank or not wholly a
// decimal number; clamped otherwise; 0 for a value that is not a number.
double chosenVolume(const std::optional<std::string>& fileText);

// The player's argument list for a sound at a volume; nullopt when the volume
// is 0, or no player or sound file is there. `onDisplay`: the session has a
// display, which the event-sound player needs. `exists` tells whether a path
// is there (injected so the choice can be checked without a sound system).
std::optional<std::vector<std::string>> playerCommand(std::string_view name, double volume, bool onDisplay,
                                                      const std::function<bool(const std::string&)>& exists);

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  virtual void play(AlertKind kind) = 0;
};

// Reads the choice from the data directory and starts the player.
class SystemSoundPlayer : public SoundPlayer {
 public:
  explicit SystemSoundPlayer(const HookFileStore& store) : store_(store) {}
  void play(AlertKind kind) override;

 private:
  const HookFileStore& store_;
};

}  // namespace gp::hook
