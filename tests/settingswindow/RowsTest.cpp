// The row shapes: the volume slider's continuous label and one preview on
// release, the idle-delay titles in both languages, how a long note is cut
// or wrapped, the reason a preview cannot play, and the choices behind the
// sound, volume and delay rows.
#include <algorithm>

#include "app/settingswindow/RowChoices.h"
#include "platform/graphics/TextFit.h"
#include "platform/system/Sounds.h"
#include "platform/ui/PopUpButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

class SettingsRows : public SettingsFixture {
 protected:
  std::string percent() { return textOf(*layerNamed(row("soundVolume"), "percent")); }
  // A point along the slider's track at `fraction`, on screen.
  Point onSlider(double fraction) {
    Slider& s = row("soundVolume").control<Slider>();
    const Rect r = s.convertRectTo(s.bounds(), nullptr);
    return window->convertPointToScreen({r.minX() + s.positionFor(fraction), r.midY()});
  }
};

TEST_F(SettingsRows, DraggingTheVolumeUpdatesThePercentageAllAlongAndPreviewsOnceOnRelease) {
  settings.setDoneSound(AppSettings::soundOff);
  settings.setNeedsSound(AppSettings::soundOff);
  open();
  reveal(row("soundVolume"));
  EXPECT_EQ(percent(), "100%");
  presenter.mouseDown(onSlider(1.0));
  presenter.mouseDragged(onSlider(0.7));
  settle();
  EXPECT_EQ(percent(), "70%");
  presenter.mouseDragged(onSlider(0.25));
  settle();
  EXPECT_EQ(percent(), "25%");
  EXPECT_TRUE(desktop->playedSounds().empty());
  presenter.mouseUp(onSlider(0.25));
  settle();
  EXPECT_EQ(dataFile("sound-volume"), "0.25");
  const auto played = desktop->playedSounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, "complete");  // both sounds are off
  EXPECT_NEAR(played[0].volume, 0.25, 1e-6);

  // A click at the far left: silent, and the preview is the done sound.
  settings.setDoneSound("message");
  presenter.click(onSlider(0));
  settle();
  EXPECT_EQ(percent(), "0%");
  ASSERT_EQ(desktop->playedSounds().size(), 2u);
  EXPECT_EQ(desktop->playedSounds()[1].name, "message");
}

// A desktop with no sound player: the preview says so where it was asked for.
TEST_F(SettingsRows, APreviewThatCannotPlaySaysWhyInItsRow) {
  struct NoPlayer final : Sounds {
    std::vector<std::string> names() const override { return {"complete", "message"}; }
    Expected<void> play(const std::string&, double) override {
      return makeError("no sound player (canberra-gtk-play, paplay, pw-play or aplay) is installed");
    }
  };
  desktopServices.sounds = std::make_shared<NoPlayer>();
  open();
  reveal(row("soundVolume"));
  const std::string note = row("soundVolume").note().text();
  presenter.click(onSlider(0.5));
  settle();
  EXPECT_EQ(row("soundVolume").note().text(),
            "Cannot play: no sound player (canberra-gtk-play, paplay, pw-play or aplay) is installed");
  EXPECT_NE(row("soundVolume").note().text(), note);
  EXPECT_EQ(row("doneSound").note().text().find("Cannot play"), std::string::npos) << "only the row asked";
}

TEST_F(SettingsRows, TheIdleDelayListsItsChoicesInTheInterfaceLanguage) {
  struct Case {
    prefs::Language language;
    std::vector<std::string> titles;
  };
  for (const Case& c : {Case{prefs::Language::en, {"0s", "5s", "10s", "15s", "30s", "60s"}},
                        Case{prefs::Language::zh, {"0 秒", "5 秒", "10 秒", "15 秒", "30 秒", "60 秒"}}}) {
    settings.setLanguage(c.language);
    open();
    auto& popup = row("idleAutoJump").control<PopUpButton>();
    EXPECT_EQ(popup.itemTitles(), c.titles);
    EXPECT_EQ(popup.indexOfSelectedItem(), 3);  // nothing stored reads as 15
    // The switch does not disable the delay.
    click(row("idleAutoJump").control<Switch>(1));
    EXPECT_TRUE(popup.isEnabled());
    settings.setIdleAutoJump(true);
  }
}

// The sound pop-ups name every sound readably in the interface's language,
// each whole in the pop-up whichever is chosen; a pick stores the theme's name.
TEST_F(SettingsRows, TheSoundPopUpsShowReadableNamesWholeAndStoreTheThemesNames) {
  for (const prefs::Language language : {prefs::Language::en, prefs::Language::zh}) {
    SCOPED_TRACE(language == prefs::Language::en ? "en" : "zh");
    settings.setLanguage(language);
    settings.setDoneSound("complete");
    open();
    auto& popup = row("doneSound").control<PopUpButton>();
    EXPECT_EQ(popup.titleOfSelectedItem(), language == prefs::Language::en ? "Complete" : "完成");
    EXPECT_EQ(row("needsSound").control<PopUpButton>().titleOfSelectedItem(),
              language == prefs::Language::en ? "Warning" : "警告");
    for (int i = 0; i < static_cast<int>(popup.numberOfItems()); ++i) {
      if (popup.items()[static_cast<std::size_t>(i)].separator) continue;
      popup.pick(i);
      settle();
      const std::string title = popup.titleOfSelectedItem();
      EXPECT_EQ(popup.titleLayer().resolvedText().text(), title);
      EXPECT_TRUE(findCutTexts(*popup.layer()).empty()) << title << " is cut in the pop-up";
      EXPECT_EQ(dataFile("sound-done"), choices::soundForTitle(title, settings)) << title;
    }
  }
}

TEST_F(SettingsRows, ALongNoteWrapsBeforeItsControlAndGrowsTheCard) {
  open({420, 700});
  int grown = 0;
  for (const char* id : {"showTokens", "showStepLabel", "contextGaugeStyle", "idleAutoJump", "soundVolume"}) {
    SCOPED_TRACE(id);
    SettingsRow& r = row(id);
    const double controlsLeft = r.controls().front().view->frame().minX();
    EXPECT_LE(r.note().frame().maxX(), controlsLeft - 10);
    EXPECT_LE(r.title().frame().maxX(), controlsLeft - 10);
    // Never cut: the whole note shows, on as many lines as it needs.
    EXPECT_NE(r.note().textLayer().truncationMode, TruncationMode::Tail);
    EXPECT_GE(r.frame().size.height, SettingsRow::kHeight);
    EXPECT_LE(r.note().frame().maxY(), r.frame().size.height - SettingsRow::kWrappedNoteBottom + 0.5);
    if (r.frame().size.height > SettingsRow::kHeight) ++grown;
    // A note on one line keeps the row at its usual height.
    if (r.note().frame().size.height < 2 * 13.0) {
      EXPECT_EQ(r.frame().size.height, SettingsRow::kHeight);
    }
  }
  EXPECT_GT(grown, 0) << "at 420 points some note takes two lines";
  SettingsRow& ax = row("accessibility");
  EXPECT_GT(ax.frame().size.height, SettingsRow::kHeight);
  EXPECT_GE(ax.note().frame().size.height, 2 * 13.0);  // two lines or more
  EXPECT_LE(ax.note().frame().maxX(), ax.controls().front().view->frame().minX() - 10);
  EXPECT_NEAR(ax.frame().size.height - ax.note().frame().maxY(), SettingsRow::kWrappedNoteBottom, 0.5);
  // Narrower still: taller.
  const double before = ax.frame().size.height;
  window->setFrame(Rect::make(100, 50, 340, 700));
  settle();
  EXPECT_GT(ax.frame().size.height, before);
  window->setFrame(Rect::make(100, 50, 900, 700));
  settle();
  EXPECT_EQ(row("language").frame().size.height, SettingsRow::kHeight) << "a short note, wide room";
}

TEST(RowChoices, SoundTitlesAndPreviewsAndPercentages) {
  MemoryDefaults defaults;
  ManualScheduler loop;
  NotificationCenter center(loop);
  TempDir dir;
  std::vector<std::string> langs{"en-US"};
  AppSettings s(defaults, center, dir.path(), [&] { return langs; });
  // The theme's sounds by readable names; the files keep the theme's names.
  struct Named {
    const char* stored;
    const char* en;
    const char* zh;
  };
  const Named named[] = {{"off", "None", "无"},
                         {"complete", "Complete", "完成"},
                         {"dialog-warning", "Warning", "警告"},
                         {"bell", "Bell", "铃声"},
                         {"network-connectivity-lost", "Offline", "网络断开"},
                         // Not a sound of the theme: shown and kept as it is.
                         {"my-chime", "my-chime", "my-chime"}};
  for (const Named& n : named) {
    SCOPED_TRACE(n.stored);
    langs = {"en-US"};
    EXPECT_EQ(choices::soundTitle(n.stored, s), n.en);
    EXPECT_EQ(choices::soundForTitle(n.en, s), n.stored);
    langs = {"zh-Hans"};
    EXPECT_EQ(choices::soundTitle(n.stored, s), n.zh);
    EXPECT_EQ(choices::soundForTitle(n.zh, s), n.stored);
  }
  EXPECT_EQ(choices::soundForTitle("None", s), "None");  // not the None of this language
  // Every title of the pop-up names one sound, none a theme file's name.
  for (const std::vector<std::string>& lang : {std::vector<std::string>{"en-US"}, std::vector<std::string>{"zh-Hans"}}) {
    langs = lang;
    const std::vector<std::string> titles = choices::soundTitles(s);
    ASSERT_EQ(titles.size(), choices::soundNames().size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
      EXPECT_NE(titles[i], choices::soundNames()[i]);
      EXPECT_EQ(std::count(titles.begin(), titles.end(), titles[i]), 1) << titles[i];
      EXPECT_EQ(choices::soundForTitle(titles[i], s), choices::soundNames()[i]);
    }
  }
  langs = {"en-US"};

  struct Preview {
    const char* done;
    const char* needs;
    const char* plays;
  };
  for (const Preview& p : {Preview{"service-login", "dialog-warning", "service-login"},
                           Preview{"off", "dialog-warning", "dialog-warning"}, Preview{"off", "off", "complete"}}) {
    EXPECT_EQ(choices::previewSound(p.done, p.needs), p.plays) << p.done << " " << p.needs;
  }
  struct Percent {
    double volume;
    const char* text;
  };
  for (const Percent& p : {Percent{0, "0%"}, Percent{1, "100%"}, Percent{0.125, "13%"}, Percent{0.5, "50%"},
                           Percent{0.004, "0%"}, Percent{0.995, "100%"}}) {
    EXPECT_EQ(choices::volumePercent(p.volume), p.text) << p.volume;
  }
  EXPECT_EQ(choices::idleJumpSecondsAt(0), 0);
  EXPECT_EQ(choices::idleJumpSecondsAt(5), 60);
  EXPECT_EQ(choices::idleJumpSecondsAt(6), std::nullopt);
  EXPECT_EQ(choices::idleJumpSecondsAt(-1), std::nullopt);
  EXPECT_EQ(choices::soundNames().size(), 26u);
}

}  // namespace
}  // namespace gp::test
