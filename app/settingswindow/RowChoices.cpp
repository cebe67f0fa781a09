/*
 * Translates between what the sound, volume and idle-jump settings store and the text their rows
 * show. Titles depend on the current language, so a picked sound is found again by rebuilding each
 * title from the same settings and comparing. The idle delay goes by position instead, so its
 * titles and values must keep the same order.
 */
#include "app/settingswindow/RowChoices.h"

#include <cmath>

#include "app/settings/AppSettings.h"
#include "app/settings/Localization.h"
#include "app/settingswindow/SoundTitles.h"
#include "platform/foundation/AlertSoundNames.h"

namespace gp::choices {

std::string noSoundTitle(const AppSettings& s) { return L(s, "无", "None"); }

std::vector<std::string> soundNames() { return AppSettings::systemSounds(); }

std::vector<std::string> soundTitles(const AppSettings& s) {
  std::vector<std::string> out;
  for (const std::string& name : soundNames()) out.push_back(soundTitleOf(name, s));
  return out;
}

std::string soundTitle(const std::string& stored, const AppSettings& s) {
  return stored == AppSettings::soundOff ? noSoundTitle(s) : soundTitleOf(stored, s);
}

std::string soundForTitle(const std::string& title, const AppSettings& s) {
  if (title == noSoundTitle(s)) return std::string(AppSettings::soundOff);
  // Should two sounds share a title, the first in soundNames() order is stored.
  for (const std::string& name : soundNames())
    if (soundTitleOf(name, s) == title) return name;
  return title;
}

std::string previewSound(const std::string& doneSound, const std::string& needsSound) {
  if (doneSound != AppSettings::soundOff) return doneSound;
  if (needsSound != AppSettings::soundOff) return needsSound;
  return std::string(kDefaultDoneSound);
}

std::string volumePercent(double volume) {
  // The cast alone would truncate: 0.29 * 100 is slightly under 29 in floating point and would
  // show as 28%.
  return std::to_string(static_cast<long long>(std::round(volume * 100))) + "%";
}

std::vector<std::string> idleJumpTitles(const AppSettings& s) {
  std::vector<std::string> out;
  for (std::int64_t n : AppSettings::idleAutoJumpChoices) {
    const std::string number = std::to_string(n);
    out.push_back(L(s, number + " 秒", number + "s"));
  }
  return out;
}

std::optional<std::int64_t> idleJumpSecondsAt(int index) {
  // The negative check must come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(AppSettings::idleAutoJumpChoices.size())) return std::nullopt;
  return AppSettings::idleAutoJumpChoices[static_cast<std::size_t>(index)];
}

}  // namespace gp::choices
