#pragma once
// What the sound, volume and idle-jump rows offer and store, as plain
// functions of the settings' language and values.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gp {
class AppSettings;
}

namespace gp::choices {

// The sound pop-up: "None", then (after a separator) the system sounds by
// their readable names (soundTitleOf), in the order of their theme names.
std::string noSoundTitle(const AppSettings& s);
std::vector<std::string> soundNames();
std::vector<std::string> soundTitles(const AppSettings& s);
// The title that shows a stored sound ("off" shows as None).
std::string soundTitle(const std::string& stored, const AppSettings& s);
// What a picked title stores: "off" for None, else the theme name of the
// sound it names (a title of no sound stays as it is).
std::string soundForTitle(const std::string& title, const AppSettings& s);
// The sound a volume change previews: the done sound, else the needs
// sound, else "complete" when both are off.
std::string previewSound(const std::string& doneSound, const std::string& needsSound);
// "0%" … "100%": the volume as a whole percentage, halves away from zero.
std::string volumePercent(double volume);

// "0s", "5s" … or "0 秒" …: one per choice of the idle delay, in order.
std::vector<std::string> idleJumpTitles(const AppSettings& s);
// The delay a picked index stores; none outside the choices.
std::optional<std::int64_t> idleJumpSecondsAt(int index);

}  // namespace gp::choices
