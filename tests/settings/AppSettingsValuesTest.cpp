// Reading settings: defaults, wrong kinds, enumeration fallbacks and clamps.
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "SettingsFixture.h"
#include "tests/support/StatusWords.h"
#include "platform/foundation/MemoryDefaults.h"

namespace gp::test {
namespace {

using S = AppSettings;
using json = nlohmann::json;

// Checks what the settings return for whatever the store holds: nothing, a value of another kind,
// an unknown word or a number out of range. Tests put raw JSON under a key through `defaults`,
// read it back through `settings`, and in the other direction call a setter and inspect the stored
// value. The two directions are not symmetric: several setters store what they are given and leave
// the repair to the getter. Many rows reuse one key, each overwriting the last, and a JSON null
// stands for a missing value.
class AppSettingsValues : public SettingsFixture {};

// One boolean setting: its key, the value read when nothing usable is stored, and its accessors.
// The member function pointers in the table convert to these `std::function`s, with the settings
// object as the first argument.
struct BoolCase {
  const char* key;
  bool fallback;
  std::function<bool(const S&)> get;
  std::function<void(S&, bool)> set;
};

// A new boolean setting is covered by adding a row; the fallback written here is the expected
// default, kept apart from the code under test so that a changed default shows up as a failure.
std::vector<BoolCase> boolCases() {
  return {
      {"mainWindowUserSized", false, &S::mainWindowUserSized, &S::setMainWindowUserSized},
      {"hasSeenHideOnboarding", false, &S::hasSeenHideOnboarding, &S::setHasSeenHideOnboarding},
      {"showStatusLabels", true, &S::showStatusLabels, &S::setShowStatusLabels},
      {"showModelLabel", true, &S::showModelLabel, &S::setShowModelLabel},
      {"showStepLabel", false, &S::showStepLabel, &S::setShowStepLabel},
      {"showDuration", true, &S::showDuration, &S::setShowDuration},
      {"showTokens", true, &S::showTokens, &S::setShowTokens},
      {"highlightsEnabled", true, &S::highlightsEnabled, &S::setHighlightsEnabled},
      {"ringAlwaysOn", false, &S::ringAlwaysOn, &S::setRingAlwaysOn},
      {"ringOnFocusClick", true, &S::ringOnFocusClick, &S::setRingOnFocusClick},
      {"captionOnFocusClick", true, &S::captionOnFocusClick, &S::setCaptionOnFocusClick},
      {"notifHighlightEnabled", true, &S::notifHighlightEnabled, &S::setNotifHighlightEnabled},
      {"autoJumpNextNeeds", true, &S::autoJumpNextNeeds, &S::setAutoJumpNextNeeds},
      {"idleAutoJump", true, &S::idleAutoJump, &S::setIdleAutoJump},
      {"usageProbeEnabled", true, &S::usageProbeEnabled, &S::setUsageProbeEnabled},
  };
}

// The opposite of the default is written first, because writing the default would look the same as
// a setter that did nothing. For `showStepLabel` the reads go false, false with a text stored,
// true, then false again.
TEST_F(AppSettingsValues, BooleansReadTheirDefaultWhenMissingOrOfAnotherKind) {
  for (const auto& c : boolCases()) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.get(settings), c.fallback);
    ASSERT_TRUE(defaults.set(c.key, "yes").ok());
    EXPECT_EQ(c.get(settings), c.fallback) << "a text is not a boolean";
    c.set(settings, !c.fallback);
    EXPECT_EQ(defaults.getBool(c.key), !c.fallback) << "stored under its own key";
    EXPECT_EQ(c.get(settings), !c.fallback);
    c.set(settings, c.fallback);
    EXPECT_EQ(c.get(settings), c.fallback);
  }
}

// The match is exact: "EN", "Status" and "status " with a trailing space all read as the default,
// as do a number and a boolean. Nothing is trimmed or folded to one case.
TEST_F(AppSettingsValues, EnumerationsReadByExactCaseName) {
  struct Case {
    const char* key;
    json stored;
    std::function<std::string_view(const S&)> read;
    const char* expected;
  };
  // Each setting has its own enum type, so these readers turn the value into its raw name and let
  // one table hold them together.
  auto lang = [](const S& s) { return prefs::rawValue(s.language()); };
  auto appearance = [](const S& s) { return prefs::rawValue(s.appearance()); };
  auto sort = [](const S& s) { return prefs::rawValue(s.sortMode()); };
  auto gauge = [](const S& s) { return prefs::rawValue(s.contextGaugeStyle()); };
  auto caption = [](const S& s) { return prefs::rawValue(s.captionStyle()); };
  auto duration = [](const S& s) { return prefs::rawValue(s.captionDuration()); };
  const std::vector<Case> cases{
      {"language", nullptr, lang, "system"},
      {"language", "en", lang, "en"},
      {"language", "EN", lang, "system"},
      {"language", 1, lang, "system"},
      {"appearance", nullptr, appearance, "system"},
      {"appearance", "dark", appearance, "dark"},
      {"appearance", "night", appearance, "system"},
      {"sortMode", nullptr, sort, "custom"},
      {"sortMode", "status", sort, "status"},
      {"sortMode", "Status", sort, "custom"},
      {"sortMode", "status ", sort, "custom"},
      {"contextGaugeStyle", nullptr, gauge, "capsule"},
      {"contextGaugeStyle", "bar", gauge, "bar"},
      {"contextGaugeStyle", "off", gauge, "off"},
      {"contextGaugeStyle", true, gauge, "capsule"},
      {"captionStyle", nullptr, caption, "outlineDot"},
      {"captionStyle", "hidden", caption, "hidden"},
      {"captionStyle", "fancy", caption, "outlineDot"},
      {"captionDuration", nullptr, duration, "s10"},
      {"captionDuration", "forever", duration, "forever"},
      {"captionDuration", "10", duration, "s10"},
  };
  for (const auto& c : cases) {
    // The dump shows the kind as well as the value, so a text 10 and a number 10 look different in
    // a failure.
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
    ASSERT_TRUE(defaults.setJson(c.key, c.stored).ok());
    // The left side is a `string_view`, so this compares characters and not the two pointers.
    EXPECT_EQ(c.read(settings), c.expected);
  }
}

// The stored words are a format that later runs read back, so renaming an enumerator would make
// values already saved fall back to their default. This test pins the words on the writing side.
TEST_F(AppSettingsValues, EnumerationSettersStoreTheCaseName) {
  settings.setCaptionStyle(S::CaptionStyle::accentRule);
  settings.setCaptionDuration(S::CaptionDuration::forever);
  settings.setContextGaugeStyle(S::ContextGaugeStyle::bar);
  settings.setSortMode(S::SortMode::status);
  settings.setLanguage(S::Language::zh);
  settings.setAppearance(S::Appearance::light);
  EXPECT_EQ(defaults.getString("captionStyle"), "accentRule");
  EXPECT_EQ(defaults.getString("captionDuration"), "forever");
  EXPECT_EQ(defaults.getString("contextGaugeStyle"), "bar");
  EXPECT_EQ(defaults.getString("sortMode"), "status");
  EXPECT_EQ(defaults.getString("language"), "zh");
  EXPECT_EQ(defaults.getString("appearance"), "light");
}

// There is no separate switch for captions: being enabled is derived from the style, and any
// change away from `hidden` turns them on again. `forever` maps to -1, which is a marker and not a
// length of time, so code using the seconds has to treat it apart.
TEST_F(AppSettingsValues, CaptionEnabledUnlessHiddenAndDurationsInSeconds) {
  EXPECT_TRUE(settings.captionEnabled());
  settings.setCaptionStyle(S::CaptionStyle::hidden);
  EXPECT_FALSE(settings.captionEnabled());
  settings.setCaptionStyle(S::CaptionStyle::titlebar);
  EXPECT_TRUE(settings.captionEnabled());

  const std::vector<std::pair<S::CaptionDuration, double>> seconds{
      {S::CaptionDuration::s5, 5}, {S::CaptionDuration::s10, 10}, {S::CaptionDuration::s20, 20},
      {S::CaptionDuration::s30, 30}, {S::CaptionDuration::forever, -1}};
  for (auto [d, s] : seconds) EXPECT_EQ(prefs::seconds(d), s) << prefs::rawValue(d);
}

// Width reads within 384 to 680 and defaults to 384; the list cap reads within 140 to 760 and
// defaults to 460. A finite number outside goes to the nearer bound, so a cap of 10 reads 140,
// while a stored infinity or NaN counts as unusable and gives the default: an infinite cap reads
// 460, not 760.
TEST_F(AppSettingsValues, PopoverSizesClampOnReadAndWrite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* key;
    json stored;
    double expected;
  };
  const std::vector<Case> reads{
      {"popoverWidth", nullptr, 384},   {"popoverWidth", 1000, 680},
      {"popoverWidth", 100, 384},       {"popoverWidth", 500.5, 500.5},
      {"popoverWidth", "wide", 384},    {"popoverWidth", nan, 384},
      {"popoverWidth", inf, 384},       {"popoverWidth", -inf, 384},
      {"popoverListCap", nullptr, 460}, {"popoverListCap", 10, 140},
      {"popoverListCap", 9000, 760},    {"popoverListCap", 300, 300},
      {"popoverListCap", inf, 460},     {"popoverListCap", nan, 460},
  };
  for (const auto& c : reads) {
    // JSON has no spelling for NaN or infinity, so `dump()` prints those rows as null; the key and
    // the expected value tell them apart from the missing case.
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
    // Built directly so that non-finite numbers reach the store.
    MemoryDefaults store(c.stored.is_null() ? std::map<std::string, json>{}
                                            : std::map<std::string, json>{{c.key, c.stored}});
    // Each row gets its own settings over its own store, which leaves the fixture's store
    // untouched for the setter checks below.
    AppSettings s(store, center, dataDir);
    // The key goes through `std::string` because comparing two `const char*` would compare
    // addresses.
    const double got = std::string(c.key) == "popoverWidth" ? s.popoverWidth() : s.popoverListCap();
    EXPECT_EQ(got, c.expected);
  }

  // Setters clamp before storing, so the store itself holds 680 and not 2000.
  settings.setPopoverWidth(2000);
  EXPECT_EQ(defaults.getDouble("popoverWidth"), 680);
  settings.setPopoverWidth(inf);
  EXPECT_EQ(defaults.getDouble("popoverWidth"), 680);
  // This also leaves a value under the key, without which the check after the NaN write could pass
  // with nothing removed.
  settings.setPopoverListCap(0);
  EXPECT_EQ(defaults.getDouble("popoverListCap"), 140);
  settings.setPopoverListCap(nan);
  EXPECT_FALSE(defaults.has("popoverListCap")) << "NaN goes back to the default";
  EXPECT_EQ(settings.popoverListCap(), 460);
}

// The rows accept 0, 5, 30 and 60, and other values read as 15 instead of moving to the nearest
// choice: 7 gives 15, not 5. A whole number stored as 30.0 still counts, but the text "30" does
// not.
TEST_F(AppSettingsValues, IdleAutoJumpSecondsOnlyFromItsChoices) {
  const std::vector<std::pair<json, std::int64_t>> cases{
      {nullptr, 15}, {0, 0}, {5, 5}, {60, 60}, {7, 15}, {-5, 15}, {"30", 15}, {30.0, 30}};
  for (const auto& [stored, expected] : cases) {
    ASSERT_TRUE(defaults.setJson("idleAutoJumpSeconds", stored).ok());
    EXPECT_EQ(settings.idleAutoJumpSeconds(), expected) << stored.dump();
  }
  // The getter does the filtering, so the raw 7 stays in the store and code that reads the key
  // directly would see it.
  settings.setIdleAutoJumpSeconds(7);
  EXPECT_EQ(defaults.getInt("idleAutoJumpSeconds"), 7) << "the setter stores what it is given";
  EXPECT_EQ(settings.idleAutoJumpSeconds(), 15);
}

// The frame is stored as text in the form {{x, y}, {width, height}}. All four numbers must be
// finite, each pair must hold exactly two, and trailing letters as in 800px spoil the whole text.
// Both sides must be longer than 1, not equal to it: 2 by 2 passes and 1 by 400 does not. A
// negative side moves the origin by its length, so y 50 with height -600 becomes y -550 with
// height 600.
TEST_F(AppSettingsValues, MainWindowFrameNeedsTwoFiniteSidesLongerThanOneAsLengths) {
  struct Case {
    json stored;
    std::optional<Rect> expected;
  };
  const std::vector<Case> cases{
      {nullptr, std::nullopt},
      {"{{10, 20}, {2, 2}}", Rect::make(10, 20, 2, 2)},
      {"{{10, 20}, {1, 400}}", std::nullopt},
      {"{{0, 0}, {400, 1}}", std::nullopt},
      {"{{-50.5, 20}, {800, 600}}", Rect::make(-50.5, 20, 800, 600)},
      // A side stored negative counts by its length: same corners, positive sides.
      {"{{0, 0}, {-800, 600}}", Rect::make(-800, 0, 800, 600)},
      {"{{100, 50}, {800, -600}}", Rect::make(100, -550, 800, 600)},
      {"{{10, 10}, {-2, -2}}", Rect::make(8, 8, 2, 2)},
      {"{{0, 0}, {-1, 600}}", std::nullopt},
      {"{{0, 0}, {800, -0.5}}", std::nullopt},
      {"{{0, 0}, {nan, 600}}", std::nullopt},
      {"{{0, 0}, {inf, 600}}", std::nullopt},
      {"{{inf, 0}, {800, 600}}", std::nullopt},
      {"{{0, 0}, {800}}", std::nullopt},
      {"{{0, 0}, {800, 600, 1}}", std::nullopt},
      {"{{0, 0}, {800px, 600}}", std::nullopt},
      {"", std::nullopt},
      {42, std::nullopt},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(defaults.setJson("mainWindowFrame", c.stored).ok());
    EXPECT_EQ(settings.mainWindowFrame(), c.expected) << c.stored.dump();
  }
}

TEST_F(AppSettingsValues, MainWindowFrameReadsBackWhatItWrote) {
  // Negative and fractional parts are there on purpose: 0.1 + 700.2 is not a round binary
  // fraction, so the stored text must keep enough digits for the frame to compare equal after
  // parsing.
  const Rect frame = Rect::make(12.25, -340.125, 1024.5, 0.1 + 700.2);
  settings.setMainWindowFrame(frame);
  EXPECT_EQ(settings.mainWindowFrame(), frame);
  // Passing no frame removes the key instead of storing an empty value.
  settings.setMainWindowFrame(std::nullopt);
  EXPECT_FALSE(defaults.has("mainWindowFrame"));
}

// Reading drops words that are not jump statuses, keeps the first of any repeats, then appends the
// missing ones in the order needs, paused, done. So done, done, working, needs becomes done,
// needs, and paused is added at the end. A list holding anything but texts is refused whole: done
// followed by 3 gives the plain default, not done first.
TEST_F(AppSettingsValues, JumpPriorityIsAlwaysAnOrderingOfTheThreeJumpStatuses) {
  using List = std::vector<SessionStatus>;
  using enum SessionStatus;
  const std::vector<std::pair<json, List>> cases{
      {nullptr, {needs, paused, done}},
      {json::array(), {needs, paused, done}},
      {json{"done", "done", "working", "needs"}, {done, needs, paused}},
      {json{"paused", "needs", "done"}, {paused, needs, done}},
      {json{"done", 3}, {needs, paused, done}},
      {"done", {needs, paused, done}},
      {json{"Needs", "idle", "x", "seen"}, {needs, paused, done}},
  };
  for (const auto& [stored, expected] : cases) {
    ASSERT_TRUE(defaults.setJson("jumpPriority", stored).ok());
    EXPECT_EQ(settings.jumpPriority(), expected) << stored.dump();
  }
  // The setter stores the words unchecked; reading sanitises.
  settings.setJumpPriority({working, done});
  // `working` cannot be jumped to, yet it is stored; only the read on the next line drops it and
  // fills in the two missing statuses.
  EXPECT_EQ(defaults.getStringList("jumpPriority"), (std::vector<std::string>{"working", "done"}));
  EXPECT_EQ(settings.jumpPriority(), (List{done, needs, paused}));
}

// Display order is the jump order followed by `working` and `idle`, so it follows a changed
// priority with no setting of its own. `checking` and `seen` have no place in it.
TEST_F(AppSettingsValues, StatusDisplayOrderAppendsWorkingAndIdle) {
  using List = std::vector<SessionStatus>;
  using enum SessionStatus;
  EXPECT_EQ(settings.statusDisplayOrder(), (List{needs, paused, done, working, idle}));
  settings.setJumpPriority({paused, needs, done});
  EXPECT_EQ(settings.statusDisplayOrder(), (List{paused, needs, done, working, idle}));
}

// The fallback belongs to the status, not to the setting as a whole: an unknown word reads as
// `corners` for `needs`, while a number stored for `paused` reads as `ants`.
TEST_F(AppSettingsValues, RingStylesFallBackToEachStatusDefault) {
  using R = S::RingStyle;
  using enum SessionStatus;
  const std::vector<std::tuple<SessionStatus, json, R>> cases{
      {working, nullptr, R::breath}, {done, nullptr, R::breath},
      {needs, nullptr, R::corners},  {idle, nullptr, R::off},
      {paused, nullptr, R::ants},    {checking, nullptr, R::breath},
      {seen, nullptr, R::breath},    {needs, "sparkle", R::corners},
      {needs, "Neon", R::corners},   {checking, "neon", R::neon},
      {idle, "ripple", R::ripple},   {paused, 2, R::ants},
  };
  for (const auto& [status, stored, expected] : cases) {
    // Each status has a key of its own, built from its word, as in ringStyle-needs; changing a
    // status word would lose the styles saved under it.
    const std::string key = "ringStyle-" + std::string(statusWord(status));
    ASSERT_TRUE(defaults.setJson(key, stored).ok());
    EXPECT_EQ(settings.ringStyle(status), expected) << key << " = " << stored.dump();
  }
  settings.setRingStyle(R::converge, working);
  EXPECT_EQ(defaults.getString("ringStyle-working"), "converge");
}

// Paths are compared as plain text, with no tidying of a final slash or of case, so callers must
// ask with the same spelling that was hidden.
TEST_F(AppSettingsValues, HiddenFoldersAreASetOfExactPaths) {
  ASSERT_TRUE(defaults.setJson("hiddenCwds", json{"/a", "/b", "/a"}).ok());
  EXPECT_EQ(settings.hiddenCwds(), (std::set<std::string>{"/a", "/b"}));
  EXPECT_TRUE(settings.isHidden("/a"));
  EXPECT_FALSE(settings.isHidden("/a/"));
  EXPECT_FALSE(settings.isHidden("/A"));

  // One wrong element voids the list, so "/a" is lost along with the 1.
  ASSERT_TRUE(defaults.setJson("hiddenCwds", json{"/a", 1}).ok());
  EXPECT_TRUE(settings.hiddenCwds().empty()) << "a list with a non-text counts as missing";

  // Hiding starts from the set as it reads, which is empty here, and writes the result back. That
  // is why the unusable list is gone at the end and only "/q" is stored.
  settings.hide("/p");
  settings.hide("/q");
  settings.unhide("/p");
  EXPECT_EQ(settings.hiddenCwds(), (std::set<std::string>{"/q"}));
  EXPECT_EQ(defaults.getStringList("hiddenCwds"), (std::vector<std::string>{"/q"}));
}

// Colours are stored with eight bits a channel, so a round trip can shift them: 0.5 times 255 is
// 127.5, stored as 80 in hex, which is 128, and read back as 128/255, about 0.502.
TEST_F(AppSettingsValues, UserColoursAreStoredAsHexTextPerStatus) {
  using enum SessionStatus;
  EXPECT_EQ(settings.userColor(needs), std::nullopt);
  settings.setUserColor(Color::rgb(1, 0.5, 0), needs);
  EXPECT_EQ(defaults.getString("ringColor-needs"), "#FF8000");
  EXPECT_EQ(settings.userColor(needs), Color::rgb(1, 128 / 255.0, 0));

  // Reading is more lenient than writing: the hash may be missing, surrounding blanks are ignored
  // and either letter case works. Three-digit forms, colour names and numbers give no colour.
  const std::vector<std::pair<json, bool>> stored{
      {"#00ff00", true}, {" 00FF00\t", true}, {"#0f0", false}, {"green", false}, {7, false}};
  for (const auto& [text, valid] : stored) {
    ASSERT_TRUE(defaults.setJson("ringColor-done", text).ok());
    EXPECT_EQ(settings.userColor(done).has_value(), valid) << text.dump();
  }

  // `needs` still has its colour from the start of the test, so its absence afterwards shows that
  // the key was really removed.
  settings.setUserColors({{working, Color::rgb(0, 0, 1)}, {needs, std::nullopt}});
  EXPECT_FALSE(defaults.has("ringColor-needs")) << "none removes the key";
  EXPECT_EQ(defaults.getString("ringColor-working"), "#0000FF");
}

// The id must match a known theme exactly, so "Clay" reads as the fallback. Callers therefore get
// an id that has a theme, whatever the store holds.
TEST_F(AppSettingsValues, ThemeIdReadsUnknownOrMissingAsTheFallback) {
  const std::vector<std::pair<json, const char*>> cases{
      {nullptr, "default"}, {"clay", "clay"}, {"Clay", "default"}, {"", "default"},
      {3, "default"}};
  for (const auto& [stored, expected] : cases) {
    ASSERT_TRUE(defaults.setJson("themeID", stored).ok());
    EXPECT_EQ(settings.themeID(), expected) << stored.dump();
  }
}

}  // namespace
}  // namespace gp::test
