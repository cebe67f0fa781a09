#pragma once
// The alert-sound choices, kept in three one-value text files in the data
// directory so that the status hook (a shell script) can read them: the sound
// played when a turn ends, the one played when a session needs the user, and
// their common volume. The files are the only store of these settings.
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp {

class SoundFiles {
 public:
  // `dir` is the data directory; it is created on the first write.
  explicit SoundFiles(std::string dir);

  static constexpr std::string_view soundOff = "off";
  // The names offered for the two sounds, in menu order: the freedesktop
  // sound theme's.
  static const std::vector<std::string>& systemSounds();

  const std::string& soundDir() const { return dir_; }

  // The trimmed file content, or the default ("complete", "dialog-warning")
  // when the file is missing, unreadable or blank. A name older versions
  // stored reads as the theme sound it stands for; anything else is not
  // checked against systemSounds.
  std::string doneSound() const;
  std::string needsSound() const;
  // Written unchecked. Write failures leave the previous file in place.
  Expected<void> setDoneSound(std::string_view name) const;
  Expected<void> setNeedsSound(std::string_view name) const;

  // Rewrites each sound file that still holds a name older versions stored
  // with the theme sound it stands for; the other files are left untouched.
  // Returns how many were rewritten.
  Expected<int> migrateOlderNames() const;

  // 0…1; 1 when the file is missing or not a number.
  double soundVolume() const;
  // Clamped into 0…1 (NaN becomes 0) and written with two decimals and a
  // point, whatever the user's locale.
  Expected<void> setSoundVolume(double volume) const;

 private:
  std::string readSound(std::string_view file, std::string_view fallback) const;
  Expected<void> writeSound(std::string_view file, std::string_view value) const;

  std::string dir_;
};

}  // namespace gp
