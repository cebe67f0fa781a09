// What each setter posts, and the theme, language and appearance setters.
#include <functional>
#include <thread>

#include "SettingsFixture.h"
#include "app/settings/Theme.h"

namespace gp::test {
namespace {

using S = AppSettings;
using K = S::DisplayKey;

// Checks what a write to the settings announces and what it does besides storing. A table drives
// the setters through one `settings` object and compares the notifications recorded with
// `takePosted()`, which hands over what has gathered since the last call, so each check must drain
// it before the next write. Separate tests follow the theme and appearance setters, which also
// apply what they store, and the two icon calls, of which one posts and one does not. The last
// test leaves notifications aside and reads from three threads while the main thread writes.
class AppSettingsNotify : public SettingsFixture {};

// The rows share one store that is not reset between them, so a write is judged by what it posts,
// not by the value it leaves. The expectations fall into four groups: a change naming a display
// key, a change with no key, the language's own notification, and nothing.
TEST_F(AppSettingsNotify, EverySetterPostsWhatItShould) {
  struct Case {
    const char* what;
    // Taking the settings as an argument lets one row wrap any setter, whatever its value type.
    std::function<void(S&)> write;
    std::vector<Posted> expected;
  };
  // Spelled out as an empty list so that a silent setter is checked as strictly as a posting one:
  // a stray notification fails the row.
  const std::vector<Posted> none;
  const std::vector<Case> cases{
      {"showStatusLabels", [](S& s) { s.setShowStatusLabels(false); }, {didChange(K::statusLabels)}},
      {"showModelLabel", [](S& s) { s.setShowModelLabel(false); }, {didChange(K::modelLabel)}},
      {"showStepLabel", [](S& s) { s.setShowStepLabel(true); }, {didChange(K::stepLabel)}},
      {"showDuration", [](S& s) { s.setShowDuration(true); }, {didChange(K::duration)}},
      {"showTokens", [](S& s) { s.setShowTokens(true); }, {didChange(K::tokens)}},
      {"sortMode", [](S& s) { s.setSortMode(S::SortMode::status); }, {didChange(K::sortMode)}},
      {"contextGauge", [](S& s) { s.setContextGaugeStyle(S::ContextGaugeStyle::off); },
       {didChange(K::contextGauge)}},
      {"userColors", [](S& s) { s.setUserColor(Color::rgb(1, 0, 0), SessionStatus::idle); },
       {didChange(K::statusColors)}},
      {"userColors empty", [](S& s) { s.setUserColors({}); }, {didChange(K::statusColors)}},
      {"userColors many",
       [](S& s) {
         // Two statuses change here, one of them losing its colour, yet a single notification is
         // expected: the bulk setter posts once per call, not once per status.
         s.setUserColors({{SessionStatus::needs, std::nullopt}, {SessionStatus::done, Color::rgb(0, 1, 0)}});
       },
       {didChange(K::statusColors)}},
      {"captionStyle", [](S& s) { s.setCaptionStyle(S::CaptionStyle::segmented); }, {didChange()}},
      {"captionDuration", [](S& s) { s.setCaptionDuration(S::CaptionDuration::s5); }, {didChange()}},
      {"ringStyle", [](S& s) { s.setRingStyle(S::RingStyle::neon, SessionStatus::done); }, {didChange()}},
      {"highlightsEnabled", [](S& s) { s.setHighlightsEnabled(true); }, {didChange()}},
      {"ringAlwaysOn", [](S& s) { s.setRingAlwaysOn(true); }, {didChange()}},
      {"captionOnFocusClick", [](S& s) { s.setCaptionOnFocusClick(false); }, {didChange()}},
      {"notifHighlightEnabled", [](S& s) { s.setNotifHighlightEnabled(false); }, {didChange()}},
      {"hiddenCwds", [](S& s) { s.setHiddenCwds({"/x"}); }, {didChange()}},
      {"hide", [](S& s) { s.hide("/x"); }, {didChange()}},
      {"unhide missing", [](S& s) { s.unhide("/never"); }, {didChange()}},
      {"jumpPriority", [](S& s) { s.setJumpPriority({SessionStatus::done}); }, {didChange()}},
      {"setCustomIcon", [](S& s) { s.setCustomIcon("🚀", "/p"); }, {didChange()}},
      {"removeCustomIcon", [](S& s) { s.removeCustomIcon("/p"); }, {didChange()}},
      {"language", [](S& s) { s.setLanguage(S::Language::en); },
       {{std::string(S::languageDidChange), std::nullopt, false}}},
      {"appearance", [](S& s) { s.setAppearance(S::Appearance::dark); }, none},
      {"mainWindowUserSized", [](S& s) { s.setMainWindowUserSized(true); }, none},
      {"mainWindowFrame", [](S& s) { s.setMainWindowFrame(Rect::make(0, 0, 9, 9)); }, none},
      {"popoverWidth", [](S& s) { s.setPopoverWidth(500); }, none},
      {"popoverListCap", [](S& s) { s.setPopoverListCap(500); }, none},
      {"hasSeenHideOnboarding", [](S& s) { s.setHasSeenHideOnboarding(true); }, none},
      {"ringOnFocusClick", [](S& s) { s.setRingOnFocusClick(false); }, none},
      {"autoJumpNextNeeds", [](S& s) { s.setAutoJumpNextNeeds(false); }, none},
      {"idleAutoJump", [](S& s) { s.setIdleAutoJump(false); }, none},
      {"idleAutoJumpSeconds", [](S& s) { s.setIdleAutoJumpSeconds(30); }, none},
      {"usageProbeEnabled", [](S& s) { s.setUsageProbeEnabled(false); }, none},
      {"recentEmojis", [](S& s) { s.setRecentEmojis({"😀"}); }, none},
      {"noteRecentEmoji", [](S& s) { s.noteRecentEmoji("😀"); }, none},
      {"doneSound", [](S& s) { s.setDoneSound("Ping"); }, none},
      {"needsSound", [](S& s) { s.setNeedsSound("off"); }, none},
      {"soundVolume", [](S& s) { s.setSoundVolume(0.5); }, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.write(settings);
    // The whole list is compared, so a second or differently keyed notification fails as well as a
    // missing one.
    EXPECT_EQ(takePosted(), c.expected);
    // Setters do not compare with the old value: the same write posts again.
    c.write(settings);
    EXPECT_EQ(takePosted(), c.expected);
  }
}

// The setter compares the new id with the stored text, or with the fallback's id when nothing is
// stored. The steps depend on each other, since each starts from the id the one before left in the
// store.
TEST_F(AppSettingsNotify, ThemeSetterAppliesBeforePostingAndSkipsTheSameId) {
  std::string themeSeenByObserver;
  // The observer asks for the current theme while the notification is being delivered. Had the
  // setter posted first and applied afterwards, this would record the previous theme.
  auto watch = center.observe(std::string(S::themeDidChange), [&](const Notification&) {
    themeSeenByObserver = Theme::current(settings).id;
  });

  settings.setThemeID("default");  // nothing stored: equals the fallback's id
  EXPECT_TRUE(takePosted().empty());
  // The early return comes before the write too, so choosing the fallback on a fresh store leaves
  // the key absent.
  EXPECT_FALSE(defaults.has("themeID"));

  settings.setThemeID("clay");
  EXPECT_EQ(takePosted(), (std::vector<Posted>{{std::string(S::themeDidChange), {}, false}}));
  EXPECT_EQ(themeSeenByObserver, "clay");
  // A measure read through the theme follows the new id as well, not just the id itself.
  EXPECT_EQ(Theme::card(settings), 18);

  settings.setThemeID("clay");
  EXPECT_TRUE(takePosted().empty()) << "an unchanged id does nothing";

  settings.setThemeID("neon");  // unknown: stored as given, applied as the fallback
  EXPECT_EQ(takePosted().size(), 1u);
  EXPECT_EQ(defaults.getString("themeID"), "neon");
  // The notification still goes out for an unknown id, and by then the fallback theme is in place,
  // so an observer does not meet an id without a theme.
  EXPECT_EQ(themeSeenByObserver, "default");
  EXPECT_EQ(settings.themeID(), "default");

  // `themeID()` already reads "default" here, so a comparison with the id as read would skip this
  // write and leave "neon" in the store.
  settings.setThemeID("default");  // differs from the stored "neon" text
  EXPECT_EQ(takePosted().size(), 1u);
}

// Two entries are expected from three chances to apply: the call before the applier is set leaves
// no entry and is not replayed later.
TEST_F(AppSettingsNotify, AppearanceSetterAppliesTheStoredAppearance) {
  std::vector<S::Appearance> applied;
  settings.applyAppearance();  // no applier yet: nothing happens
  settings.setAppearanceApplier([&](S::Appearance a) { applied.push_back(a); });
  settings.setAppearance(S::Appearance::dark);
  // Written straight to the store, past the setter, so the next call can only get its value by
  // reading the store again. A word that names no case is applied as `system`.
  ASSERT_TRUE(defaults.set("appearance", "bogus").ok());
  settings.applyAppearance();
  EXPECT_EQ(applied, (std::vector<S::Appearance>{S::Appearance::dark, S::Appearance::system}));
  EXPECT_TRUE(takePosted().empty());
}

// A failed import returns nothing and stays silent. Giving a folder an image posts a change
// without a key, though this test makes no file of that name, so the post does not hang on the
// image being there.
TEST_F(AppSettingsNotify, IconSettersPostButTheImportDoesNot) {
  EXPECT_EQ(settings.importIconImage(files::joinPath(tempRoot, "missing.png")), std::nullopt);
  EXPECT_TRUE(takePosted().empty());
  settings.setCustomIconImage("9B2E7B64-6C86-4C2B-8E43-9D4C1A6E2F10.png", "/p");
  EXPECT_EQ(takePosted(), (std::vector<Posted>{didChange()}));
}

// Looks for half-written values: a reader may see an older value or a newer one, but not a
// mixture. The folders and the ring style are written by separate calls, so each is checked alone
// and no pairing of the two is assumed.
TEST_F(AppSettingsNotify, ReadsFromOtherThreadsSeeWholeValuesWhileTheMainThreadWrites) {
  constexpr int kRounds = 2000;
  // Readers only raise this flag, and the main thread asserts on it once they have ended.
  std::atomic<bool> bad{false};
  std::atomic<bool> stop{false};
  auto reader = [&] {
    while (!stop.load()) {
      const auto hidden = settings.hiddenCwds();
      // Empty is accepted because a reader can run before the first write; after that only the two
      // sets the writer alternates between are possible.
      if (!hidden.empty() && hidden != std::set<std::string>{"/a"} &&
          hidden != std::set<std::string>{"/a", "/b"}) {
        bad = true;
      }
      const auto style = settings.ringStyle(SessionStatus::needs);
      // `corners` is also what `needs` reads with nothing stored, so reads before the first write
      // pass too.
      if (style != S::RingStyle::corners && style != S::RingStyle::neon) bad = true;
    }
  };
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) readers.emplace_back(reader);
  for (int i = 0; i < kRounds; ++i) {
    // Round 0 writes two folders and `corners`, round 1 one folder and `neon`, and so on, so
    // consecutive rounds differ in both values.
    settings.setHiddenCwds(i % 2 ? std::set<std::string>{"/a"} : std::set<std::string>{"/a", "/b"});
    settings.setRingStyle(i % 2 ? S::RingStyle::neon : S::RingStyle::corners, SessionStatus::needs);
  }
  // The flag has to be raised before the joins, because the readers loop until they see it.
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_FALSE(bad.load());
  // The 2000 rounds make two posting writes each; that record is dropped, as nothing here compares
  // it.
  posted.clear();
}

}  // namespace
}  // namespace gp::test
