// The three sound files the status hook reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "SettingsFixture.h"
#include "app/settings/SoundFiles.h"

namespace gp::test {
namespace {

// Checks how sound settings pass through small text files: one holds the volume, the others the
// sounds for "done" and "needs". Tests plant raw text with put and read it through SoundFiles, or
// write through SoundFiles and compare the raw bytes with content, so reading and writing are
// checked apart. The data folder does not exist at first, and the tests of missing files and
// folder creation depend on that. The last fixture repeats a few steps through the settings store
// to show that it uses the same files.
class SoundFilesTest : public ::testing::Test {
 protected:
  ~SoundFilesTest() override { (void)files::removeTree(root); }

  // Makes the folder first, so a test that needs it absent must not call this beforehand.
  void put(const char* name, std::string_view content) {
    ASSERT_TRUE(files::makeDirs(dir).ok());
    ASSERT_TRUE(files::writeAtomic(files::joinPath(dir, name), content).ok());
  }
  // Returns the bytes untrimmed. A file that cannot be read gives "<missing>", which keeps it
  // apart from an empty one.
  std::string content(const char* name) {
    auto text = files::readFile(files::joinPath(dir, name), 1024);
    return text.ok() ? *text : "<missing>";
  }

  // Members are initialised in the order they are declared: `dir` is built from `root` and
  // `sounds` from `dir`, so the order must stay.
  std::string root = makeTempDir();
  std::string dir = files::joinPath(root, "nested/data");  // not there yet
  SoundFiles sounds{dir};
};

// Surrounding white space and a leading plus are accepted, but the rest must be one whole number:
// "0.5x" and "0.5 0.6" fall back to full volume, like text with no number. Numbers out of range
// are clamped, so 1.7 gives 1 and -3 gives 0. "nan" counts as silence, not as unreadable text.
TEST_F(SoundFilesTest, VolumeReadsAsANumberClampedIntoZeroToOne) {
  const std::vector<std::pair<const char*, double>> cases{
      {" 0.5\n", 0.5}, {"0.75", 0.75}, {"loud", 1},  {"1.7", 1},   {"-3", 0},
      {"", 1},         {"\n\n", 1},    {"0,5", 1},   {"0.5x", 1},  {"+0.25", 0.25},
      {"1e-1", 0.1},   {"nan", 0},     {"inf", 1},   {"0", 0},     {"0.5 0.6", 1}};
  for (const auto& [text, expected] : cases) {
    put("sound-volume", text);
    EXPECT_DOUBLE_EQ(sounds.soundVolume(), expected) << '"' << text << '"';
  }
}

// The value is clamped before it is rounded: 2 becomes "1.00", and 0.999 rounds up to it. Negative
// zero must not leave a minus sign in the file, and NaN is written as silence, matching how "nan"
// is read.
TEST_F(SoundFilesTest, VolumeIsWrittenWithTwoDecimals) {
  const std::vector<std::pair<double, const char*>> cases{
      {0.333, "0.33"}, {2, "1.00"},   {0, "0.00"},  {-0.0, "0.00"}, {-4, "0.00"},
      {0.5, "0.50"},   {0.999, "1.00"}, {std::numeric_limits<double>::quiet_NaN(), "0.00"}};
  for (const auto& [value, expected] : cases) {
    ASSERT_TRUE(sounds.setSoundVolume(value).ok());
    EXPECT_EQ(content("sound-volume"), expected) << value;
  }
}

// With a decimal comma in force, locale-aware formatting would write "0,25", and the reader takes
// a comma as unreadable and returns full volume. Both directions therefore have to use a point
// whatever the locale.
TEST_F(SoundFilesTest, VolumeTextIgnoresTheUserLocale) {
  // A locale with a decimal comma, compiled into the temporary folder so the
  // test does not depend on what the machine has installed.
  const std::string localeDir = files::joinPath(root, "locales");
  ASSERT_TRUE(files::makeDirs(localeDir).ok());
  const std::string build = "localedef -i de_DE -f UTF-8 '" + localeDir +
                            "/de_DE.UTF-8' >/dev/null 2>&1";
  // A machine without localedef or its German source files skips the test, since it cannot produce
  // the locale.
  if (std::system(build.c_str()) != 0) GTEST_SKIP() << "localedef cannot build de_DE";
  // Has to be set before setlocale, which searches this folder for the name that was just built.
  ASSERT_EQ(setenv("LOCPATH", localeDir.c_str(), 1), 0);
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  char probe[16];
  // Proves that ordinary formatting really uses the comma now. Otherwise the test could pass
  // without testing anything.
  std::snprintf(probe, sizeof probe, "%.2f", 0.25);
  ASSERT_TRUE(switched);
  ASSERT_STREQ(probe, "0,25") << "the locale is in effect";

  const bool wrote = sounds.setSoundVolume(0.25).ok();
  const std::string written = content("sound-volume");
  put("sound-volume", "0.75");
  const double read = sounds.soundVolume();
  // The locale belongs to the whole process, so it is put back before the collected results are
  // compared.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_TRUE(wrote);
  EXPECT_EQ(written, "0.25");
  EXPECT_DOUBLE_EQ(read, 0.75);
}

TEST_F(SoundFilesTest, SoundNamesTrimmedWithDefaults) {
  EXPECT_EQ(sounds.doneSound(), "complete");
  EXPECT_EQ(sounds.needsSound(), "dialog-warning");
  // A file with only white space counts as no choice, the same as a missing file.
  put("sound-done", "\n");
  EXPECT_EQ(sounds.doneSound(), "complete");
  put("sound-done", "  service-login \n");
  EXPECT_EQ(sounds.doneSound(), "service-login");
  // The older name is translated while reading; this does not depend on migrateOlderNames having
  // run.
  put("sound-done", "  Hero \n");
  EXPECT_EQ(sounds.doneSound(), "service-login") << "an older name reads as its theme sound";
  put("sound-needs", "Trumpet");
  EXPECT_EQ(sounds.needsSound(), "Trumpet") << "not checked against the system sounds";
  // Far longer than a name could be. The reader gives up and uses the default instead of returning
  // a cut-off name.
  put("sound-needs", std::string(5000, 'x'));
  EXPECT_EQ(sounds.needsSound(), "dialog-warning") << "an oversized file is not a sound name";
}

// Each name older versions stored becomes, once, the theme sound it has
// always played; what is not such a name is left byte for byte.
TEST_F(SoundFilesTest, OlderNamesAreRewrittenOnceAsTheThemesSounds) {
  const std::pair<const char*, const char*> older[] = {
      {"Basso", "dialog-error"},        {"Blow", "service-logout"},    {"Bottle", "message-new-instant"},
      {"Frog", "device-removed"},       {"Funk", "dialog-warning"},    {"Glass", "complete"},
      {"Hero", "service-login"},        {"Morse", "phone-outgoing-calling"}, {"Ping", "bell"},
      {"Pop", "message"},               {"Purr", "power-plug"},        {"Sosumi", "suspend-error"},
      {"Submarine", "device-added"},    {"Tink", "audio-volume-change"}};
  for (const auto& [old, current] : older) {
    SCOPED_TRACE(old);
    // One file ends in a newline and the other does not. Both must be recognised, and both end up
    // holding the bare new name.
    put("sound-done", std::string(old) + "\n");
    put("sound-needs", old);
    auto rewritten = sounds.migrateOlderNames();
    ASSERT_TRUE(rewritten.ok()) << rewritten.error().message;
    // The result counts rewritten files, not names, so two files with the same old name give 2.
    EXPECT_EQ(*rewritten, 2);
    EXPECT_EQ(content("sound-done"), current);
    EXPECT_EQ(content("sound-needs"), current);
    EXPECT_TRUE(std::find(SoundFiles::systemSounds().begin(), SoundFiles::systemSounds().end(), current) !=
                SoundFiles::systemSounds().end())
        << "the menu offers what it became";
    EXPECT_EQ(*sounds.migrateOlderNames(), 0) << "a second run finds nothing to do";
  }
  // None of these is an older name. "glass" shows that the match is case-sensitive, and " \n" that
  // a blank file is not tidied up.
  for (const char* kept : {"off", "bell", "Trumpet", "glass", " \n"}) {
    put("sound-done", kept);
    put("sound-needs", kept);
    EXPECT_EQ(*sounds.migrateOlderNames(), 0) << kept;
    EXPECT_EQ(content("sound-done"), kept);
  }
}

TEST_F(SoundFilesTest, NothingStoredIsNothingToRewrite) {
  auto rewritten = sounds.migrateOlderNames();
  ASSERT_TRUE(rewritten.ok());
  EXPECT_EQ(*rewritten, 0);
  EXPECT_FALSE(files::exists(dir)) << "no folder made for nothing";
}

TEST_F(SoundFilesTest, WritesCreateTheFolderAndReplaceTheFileWhole) {
  ASSERT_FALSE(files::exists(dir));
  ASSERT_TRUE(sounds.setDoneSound(SoundFiles::soundOff).ok());
  EXPECT_EQ(content("sound-done"), "off");
  ASSERT_TRUE(sounds.setNeedsSound("bell").ok());
  EXPECT_EQ(content("sound-needs"), "bell");
  EXPECT_EQ(sounds.needsSound(), "bell");
  // The exact listing would also reveal a temporary file left behind by the atomic write.
  auto names = files::listDir(dir);
  ASSERT_TRUE(names.ok());
  EXPECT_EQ(*names, (std::vector<std::string>{"sound-done", "sound-needs"})) << "no temporaries";
}

TEST_F(SoundFilesTest, AFailedWriteIsReportedAndLeavesNothingBehind) {
  // A plain file called "nested" blocks the path, so "nested/data" cannot be created and the write
  // has to fail.
  ASSERT_TRUE(files::writeAtomic(files::joinPath(root, "nested"), "a file, not a folder").ok());
  EXPECT_FALSE(sounds.setDoneSound("message").ok());
  EXPECT_EQ(sounds.doneSound(), "complete");
}

TEST_F(SoundFilesTest, SystemSoundList) {
  const auto& names = SoundFiles::systemSounds();
  // The order is part of what is checked, and the entries at 4 and 9 are the default sounds for
  // "done" and "needs".
  ASSERT_EQ(names.size(), 26u);
  EXPECT_EQ(names.front(), "alarm-clock-elapsed");
  EXPECT_EQ(names[4], "complete");
  EXPECT_EQ(names[9], "dialog-warning");
  EXPECT_EQ(names.back(), "window-question");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(SoundFiles::soundOff, "off");
}

class SoundSettings : public SettingsFixture {};

TEST_F(SoundSettings, TheSettingsStoreKeepsSoundsInItsDataDirectory) {
  EXPECT_EQ(settings.soundDir(), dataDir);
  settings.setSoundVolume(0.333);
  settings.setDoneSound("off");
  // 0.333 comes back as 0.33 because the value went through the two-decimal file and was not kept
  // in memory.
  EXPECT_DOUBLE_EQ(settings.soundVolume(), 0.33);
  EXPECT_EQ(settings.doneSound(), "off");
  EXPECT_EQ(settings.needsSound(), "dialog-warning");
  EXPECT_TRUE(files::exists(files::joinPath(dataDir, "sound-volume")));
  // The fixture records every notification, so an empty list means that changing a sound posts
  // none.
  EXPECT_TRUE(takePosted().empty());
}

// The hook reads these files: a link planted in their place is neither read
// nor written through.
TEST_F(SoundFilesTest, APlantedLinkIsNeitherReadNorWrittenThrough) {
  const std::string outside = files::joinPath(root, "outside");
  // "Hero" would read as "service-login" if the link were followed, so getting the default shows
  // that it was not.
  ASSERT_TRUE(files::writeAtomic(outside, "Hero").ok());
  ASSERT_TRUE(files::makeDirs(dir).ok());
  ASSERT_EQ(::symlink(outside.c_str(), files::joinPath(dir, "sound-done").c_str()), 0);
  EXPECT_EQ(sounds.doneSound(), "complete");
  // The write has to replace the link itself with a regular file. The target keeps its old text.
  ASSERT_TRUE(sounds.setDoneSound("bell").ok());
  EXPECT_EQ(content("sound-done"), "bell");
  EXPECT_EQ(files::readFile(outside, 64).valueOr(""), "Hero");
}

}  // namespace
}  // namespace gp::test
