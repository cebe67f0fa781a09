/*
 * Stores two alert-sound names and a volume as small text files in one folder. Reads go through
 * readSound, which trims the content and puts a default in place of a missing or blank value;
 * writes go through writeSound, which prepares the folder and then replaces the file. Sound names
 * are mapped to current ones on reading, and the volume is clamped both when read and when
 * written. Values are not cached, so a change made to the files from outside shows at the next
 * read.
 */
#include "app/settings/SoundFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/foundation/AlertSoundNames.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/HookFileNames.h"
#include "platform/foundation/Text.h"

namespace gp {

namespace {

constexpr std::string_view kDoneFile = hookfiles::kSoundDone;
constexpr std::string_view kNeedsFile = hookfiles::kSoundNeeds;
constexpr std::string_view kVolumeFile = hookfiles::kSoundVolume;
// The files hold one short word or number; anything longer is not ours.
constexpr std::size_t kReadCap = 4096;

// The whole text must be one decimal number; from_chars ignores the locale.
std::optional<double> parseNumber(std::string_view s) {
  // from_chars takes no leading plus, so "+0.5" is read only because the sign is removed here.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Text after the number fails too: "0.5x" gives none, and soundVolume then falls back to 1.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

double clampVolume(double v) {
  // A file holding "nan" does parse, and clamp would let the value through because comparisons
  // with NaN are false.
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0, 1.0) + 0.0;  // + 0.0 turns -0 into 0
}

}  // namespace

SoundFiles::SoundFiles(std::string dir) : dir_(std::move(dir)) {}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& SoundFiles::systemSounds() {
  static const std::vector<std::string> names(kAlertSoundNames.begin(), kAlertSoundNames.end());
  return names;
}

std::string SoundFiles::readSound(std::string_view file, std::string_view fallback) const {
  auto content = files::readFile(files::joinPath(dir_, file), kReadCap, files::Links::refuse);
  if (!content.ok()) return std::string(fallback);
  std::string value = text::trim(*content);
  return value.empty() ? std::string(fallback) : value;
}

Expected<void> SoundFiles::writeSound(std::string_view file, std::string_view value) const {
  // Never through a link, never into a folder that is not ours.
  if (auto folder = files::makePrivateDir(dir_); !folder) return folder.error();
  return files::writeAtomic(files::joinPath(dir_, file), value, files::WriteOptions::inPrivateFolder(dir_));
}

std::string SoundFiles::doneSound() const {
  return std::string(currentAlertSoundName(readSound(kDoneFile, kDefaultDoneSound)));
}
std::string SoundFiles::needsSound() const {
  return std::string(currentAlertSoundName(readSound(kNeedsFile, kDefaultNeedsSound)));
}

Expected<int> SoundFiles::migrateOlderNames() const {
  int rewritten = 0;
  for (std::string_view file : {kDoneFile, kNeedsFile}) {
    // The fallback is "" and not the default sound, so a missing or blank file is not mistaken for
    // one that holds a name.
    const auto current = alertSoundForOlderName(readSound(file, ""));
    if (!current) continue;
    // A failed write ends the run and its error replaces the count, but a file rewritten before it
    // keeps its new name.
    if (auto written = writeSound(file, *current); !written) return written.error();
    ++rewritten;
  }
  return rewritten;
}

Expected<void> SoundFiles::setDoneSound(std::string_view name) const {
  return writeSound(kDoneFile, name);
}

Expected<void> SoundFiles::setNeedsSound(std::string_view name) const {
  return writeSound(kNeedsFile, name);
}

double SoundFiles::soundVolume() const {
  // Two fallbacks lead to full volume: "1" for a missing or blank file and 1.0 for text that is no
  // number. A stored "3" is clamped to 1.
  return clampVolume(parseNumber(readSound(kVolumeFile, "1")).value_or(1.0));
}

Expected<void> SoundFiles::setSoundVolume(double volume) const {
  // Clamping comes before formatting, so the text is four characters long, from "0.00" to "1.00";
  // 0.456 is written as "0.46".
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, clampVolume(volume),
                                 std::chars_format::fixed, 2);
  if (ec != std::errc()) return makeError("cannot format the sound volume");
  return writeSound(kVolumeFile, std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

}  // namespace gp
