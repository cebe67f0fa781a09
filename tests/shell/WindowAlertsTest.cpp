// Alerts from the app core shown in alert windows: the texts and buttons of
// the alert are what the window puts up, and the answer is the button pressed.
#include "app/shell/WindowAlerts.h"

#include <gtest/gtest.h>

#include "app/core/AccessibilityPrompt.h"
#include "platform/ui/AlertWindow.h"
#include "tests/shell/ShellFixture.h"

namespace gp::shelltest {
namespace {

class WindowAlertsTest : public ShellFixture {};

TEST_F(WindowAlertsTest, TheAlertShowsItsTextsModallyAndAnswersTheButtonPressed) {
  // One WindowAlerts and one window setup serve all the cases, so each run has to leave nothing
  // modal behind for the next one.
  WindowAlerts alerts(app);
  const AlertContent content = AccessibilityPrompt::content(settings);
  struct Case {
    const char* name;
    std::function<void(AlertWindow&)> answer;
    int expected;
  };
  const Case cases[] = {
      {"the second button", [](AlertWindow& w) { w.press(1); }, 1},
      {"the first button", [](AlertWindow& w) { w.press(0); }, 0},
      {"ended without a button", [this](AlertWindow&) { app.abortModal(); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int runs = 0;
    // runModal does not return until the alert is answered, so the answer has to come from inside
    // the nested loop run. The handler must therefore be set before the call, and it skips runs in
    // other modes so that only the modal one is counted and answered.
    loop.setNestedRunHandler([&](LoopMode mode) {
      if (mode != LoopMode::Modal) return;
      ++runs;
      auto* window = dynamic_cast<AlertWindow*>(app.modalWindow());
      ASSERT_NE(window, nullptr) << "no alert window is up";
      EXPECT_TRUE(window->isVisible());
      c.answer(*window);
    });
    EXPECT_EQ(alerts.runModal(content), c.expected);
    EXPECT_EQ(runs, 1);
    // Also holds for the run ended by abortModal, where no button took the window down.
    EXPECT_EQ(app.modalWindow(), nullptr);
  }
  // What the window showed, as the person at the screen saw it.
  ASSERT_EQ(user.alerts.size(), 3u);
  // The first entry belongs to the first case, which pressed button 1; hence the pressed index
  // checked below is 1.
  const auto& shown = user.alerts.front();
  EXPECT_EQ(shown.style, "warning");
  EXPECT_EQ(shown.message, "The desktop's accessibility is off");
  EXPECT_EQ(shown.informativeText, content.informative);
  EXPECT_NE(shown.informativeText.find("show their terminal panes only while the desktop's"), std::string::npos);
  EXPECT_EQ(shown.buttons, (std::vector<std::string>{"Turn on accessibility", "Later"}));
  EXPECT_EQ(shown.pressed, 1);
}

TEST_F(WindowAlertsTest, AnAlertWithoutButtonsOffersOkAndItsStyleCarriesOver) {
  WindowAlerts alerts(app);
  // The answer is arranged beforehand because runModal blocks. The content names no buttons, so OK
  // is the only one and its index, 0, is the answer.
  user.willPressAlertButton("OK");
  AlertContent content;
  content.style = AlertContent::Style::critical;
  content.message = "The hot key ⌥Space is taken";
  EXPECT_EQ(alerts.runModal(content), 0);
  ASSERT_EQ(user.alerts.size(), 1u);
  EXPECT_EQ(user.alerts[0].style, "critical");
  EXPECT_EQ(user.alerts[0].message, "The hot key ⌥Space is taken");
  EXPECT_EQ(user.alerts[0].buttons, std::vector<std::string>{"OK"});
}

}  // namespace
}  // namespace gp::shelltest
