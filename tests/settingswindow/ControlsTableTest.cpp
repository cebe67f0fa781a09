// Every control of the page, operated as the user would, against what it
// stores (the user-defaults key or the data-folder file) and what that
// posts. The rows read their settings once, when the page is built.
#include <functional>

#include "platform/ui/PopUpButton.h"
#include "platform/ui/Switch.h"
#include "tests/settingswindow/SettingsFixture.h"

namespace gp::test {
namespace {

class SettingsControls : public SettingsFixture {};

struct ControlCase {
  const char* row;
  // What the user does to the row (the fixture clicks or picks).
  std::function<void(SettingsFixture&, SettingsRow&)> act;
  const char* key;      // a defaults key, or "file:<name>" in the data folder
  const char* stored;   // its value afterwards (JSON text for a key)
  std::vector<std::string> posted;
};

std::function<void(SettingsFixture&, SettingsRow&)> clickSwitch(std::size_t index = 0) {
  return [index](SettingsFixture& f, SettingsRow& r) { f.click(r.control<Switch>(index)); };
}
// Chooses the pop-up's item with that title, as a pick from its menu does.
std::function<void(SettingsFixture&, SettingsRow&)> pick(std::string title, std::size_t index = 0) {
  return [title, index](SettingsFixture&, SettingsRow& r) {
    auto& popup = r.control<PopUpButton>(index);
    const int i = popup.indexOfItem(title);
    ASSERT_GE(i, 0) << title;
    popup.pick(i);
  };
}

TEST_F(SettingsControls, EachControlStoresItsSettingAndPostsWhatTheSettingPosts) {
  const std::string changed(AppSettings::didChange);
  const std::vector<ControlCase> cases = {
      {"showStatusLabels", clickSwitch(), "showStatusLabels", "false", {changed + ":statusLabels"}},
      {"showDuration", clickSwitch(), "showDuration", "false", {changed + ":duration"}},
      {"showTokens", clickSwitch(), "showTokens", "false", {changed + ":tokens"}},
      {"showModelLabel", clickSwitch(), "showModelLabel", "false", {changed + ":modelLabel"}},
      {"showStepLabel", clickSwitch(), "showStepLabel", "true", {changed + ":stepLabel"}},
      {"contextGaugeStyle", pick("Bottom bar"), "contextGaugeStyle", "\"bar\"", {changed + ":contextGauge"}},
      {"sortMode", pick("By Status"), "sortMode", "\"status\"", {changed + ":sortMode"}},
      {"appearance", pick("Dark"), "appearance", "\"dark\"", {}},
      {"ringAlwaysOn", clickSwitch(), "ringAlwaysOn", "true", {changed}},
      {"ringOnFocusClick", clickSwitch(), "ringOnFocusClick", "false", {}},
      // After the two rows it leads: with highlights off they no longer respond.
      {"highlightsEnabled", clickSwitch(), "highlightsEnabled", "false", {changed}},
      {"autoJumpNextNeeds", clickSwitch(), "autoJumpNextNeeds", "false", {}},
      {"idleAutoJump", clickSwitch(1), "idleAutoJump", "false", {}},
      {"idleAutoJump", pick("30s"), "idleAutoJumpSeconds", "30", {}},
      {"notifHighlightEnabled", clickSwitch(), "notifHighlightEnabled", "false", {changed}},
      {"doneSound", pick("Bell"), "file:sound-done", "bell", {}},
      {"needsSound", pick("None"), "file:sound-needs", "off", {}},
      {"usageProbeEnabled", clickSwitch(), "usageProbeEnabled", "false", {}},
      // Last: the language change asks the app to rebuild its windows.
      {"language", pick("中文"), "language", "\"zh\"", {std::string(AppSettings::languageDidChange)}},
  };
  open();
  for (const ControlCase& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " -> " + c.key);
    notes.clear();
    c.act(*this, row(c.row));
    settle();
    const std::string key = c.key;
    if (key.rfind("file:", 0) == 0) {
      EXPECT_EQ(dataFile(key.substr(5)), c.stored);
    } else {
      EXPECT_EQ(stored(key), c.stored);
    }
    EXPECT_EQ(notes, c.posted);
  }
}

TEST_F(SettingsControls, SideEffectsBeyondStoring) {
  open();
  // The appearance applies at once, without a notification.
  row("appearance").control<PopUpButton>().pick(2);
  EXPECT_EQ(applied, std::vector<AppSettings::Appearance>{AppSettings::Appearance::dark});
  // The banner switch has the toasts replay their highlight.
  click(row("notifHighlightEnabled").control<Switch>());
  EXPECT_EQ(toastRefreshes, 1);
  // A sound pick plays the pick at the stored volume; None plays nothing.
  settings.setSoundVolume(0.4);
  row("doneSound").control<PopUpButton>().pick(row("doneSound").control<PopUpButton>().indexOfItem("Bell"));
  row("needsSound").control<PopUpButton>().pick(0);
  const auto played = desktop->playedSounds();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, "bell");
  EXPECT_NEAR(played[0].volume, 0.4, 1e-6);
}

TEST_F(SettingsControls, RowsShowTheStoredSettingsWhenBuiltAndAForeignTitleStoresNothing) {
  settings.setContextGaugeStyle(AppSettings::ContextGaugeStyle::off);
  settings.setSortMode(AppSettings::SortMode::status);
  settings.setShowStepLabel(true);
  settings.setIdleAutoJumpSeconds(60);
  settings.setNeedsSound(AppSettings::soundOff);
  settings.setDoneSound("service-login");
  open();
  EXPECT_EQ(row("contextGaugeStyle").control<PopUpButton>().titleOfSelectedItem(), "Off");
  EXPECT_EQ(row("sortMode").control<PopUpButton>().titleOfSelectedItem(), "By Status");
  EXPECT_TRUE(row("showStepLabel").control<Switch>().isOn());
  EXPECT_EQ(row("idleAutoJump").control<PopUpButton>().titleOfSelectedItem(), "60s");
  EXPECT_EQ(row("needsSound").control<PopUpButton>().titleOfSelectedItem(), "None");
  EXPECT_EQ(row("doneSound").control<PopUpButton>().titleOfSelectedItem(), "Log in");

  // A row reads once: a later change elsewhere does not move its control.
  settings.setSortMode(AppSettings::SortMode::custom);
  settle();
  EXPECT_EQ(row("sortMode").control<PopUpButton>().titleOfSelectedItem(), "By Status");

  // An item whose title names no case is ignored.
  auto& gauge = row("contextGaugeStyle").control<PopUpButton>();
  gauge.addItem("Sideways");
  notes.clear();
  gauge.pick(gauge.indexOfItem("Sideways"));
  EXPECT_EQ(stored("contextGaugeStyle"), "\"off\"");
  EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace gp::test
