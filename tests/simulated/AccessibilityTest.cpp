/*
 * Checks the accessibility interface of a simulated desktop: attribute reads and writes, actions,
 * time-outs, trust and observers. SetUp loads the two-display scene afresh for each test, which
 * then acts through ax() and compares either the answer or the state of the desktop object behind
 * it. Elements are reached by pid, window number or scene tag. Writes take effect at once, but
 * notifications wait on the manual scheduler, so a test that listens has to run sched before it
 * looks at what was heard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "platform/system/Accessibility.h"
#include "platform/system/AXNames.h"

namespace gp {
namespace {

class AccessibilityTest : public test::DesktopFixture {
 protected:
  // loadScene asserts fatally when the scene does not load; a fatal failure in SetUp keeps
  // GoogleTest from running the test body, so the tests may use desktop without a check.
  void SetUp() override { loadScene(); }

  AXElement app(pid_t pid) { return ax().applicationElement(pid); }
  AXElement window(std::uint32_t number) { return desktop->windowElement(number); }
  AXElement tagged(const std::string& tag) { return desktop->taggedElement(tag); }
  // Keeps the order of the elements. A window whose number cannot be read becomes 0 rather than
  // being dropped, so the comparison fails visibly instead of the list just being shorter.
  std::vector<std::uint32_t> numbersOf(const std::vector<AXElement>& elements) {
    std::vector<std::uint32_t> out;
    for (const auto& e : elements) out.push_back(ax().windowNumber(e).valueOr(0));
    return out;
  }
  // Reduces a read to its error code. A read that succeeds gives the value-initialised AXError,
  // since error() is asked for only on failure.
  AXError errorOf(const Expected<AXValue>& r) { return r.ok() ? AXError{} : axErrorOf(r.error()); }
};

// The expected numbers come from the scene: 501 owns windows 31 and 32 and is in front, 610 owns
// window 40 and dialog 41, and 700 owns the minimised window 50.
TEST_F(AccessibilityTest, ApplicationAndWindowAttributesFollowTheWindows) {
  EXPECT_EQ(*ax().stringAttribute(app(501), ax::Role), "AXApplication");
  EXPECT_EQ(*ax().stringAttribute(app(501), ax::Title), "Code");
  EXPECT_EQ(numbersOf(*ax().elementsAttribute(app(501), ax::Windows)),
            (std::vector<std::uint32_t>{31, 32}));
  EXPECT_EQ(*ax().elementAttribute(app(501), ax::FocusedWindow), window(31));
  EXPECT_TRUE(*ax().boolAttribute(app(501), ax::Frontmost));
  EXPECT_FALSE(*ax().boolAttribute(app(610), ax::Frontmost));
  // A minimised window is still one of the application's windows.
  EXPECT_EQ(numbersOf(*ax().elementsAttribute(app(700), ax::Windows)),
            (std::vector<std::uint32_t>{50}));
  // The only window of 700 is minimised, so the attribute is known but has nothing to give:
  // NoValue, not AttributeUnsupported.
  EXPECT_EQ(errorOf(ax().attribute(app(700), ax::FocusedWindow)), AXError::NoValue);

  auto w = window(31);
  EXPECT_EQ(*ax().stringAttribute(w, ax::Title), "main.c — proj — Visual Studio Code");
  EXPECT_EQ(*ax().stringAttribute(w, ax::Subrole), "AXStandardWindow");
  // The window runs from y = 24 down to 24 + 876 = 900. The frame() helper and the Frame attribute
  // must agree on it.
  EXPECT_EQ(*ax().frame(w), (ScreenRect{0, 24, 1440, 876}));
  EXPECT_EQ(*ax().rectAttribute(w, ax::Frame), (ScreenRect{0, 24, 1440, 876}));
  EXPECT_TRUE(*ax().boolAttribute(w, ax::Main));
  EXPECT_FALSE(*ax().boolAttribute(window(32), ax::Main));
  EXPECT_EQ(*ax().elementAttribute(w, ax::Parent), app(501));
  EXPECT_EQ(*ax().stringAttribute(window(41), ax::Subrole), "AXDialog");
}

TEST_F(AccessibilityTest, ElementAttributesWalkTheTree) {
  auto terminal = tagged("terminal-1");
  EXPECT_EQ(*ax().stringAttribute(terminal, ax::Role), "AXTextArea");
  EXPECT_EQ(*ax().stringAttribute(terminal, ax::Description),
            "Terminal 1, zsh run command: claude");
  // Parent goes up one level in the tree, while Window goes straight to the window that holds the
  // element, however deep it sits.
  EXPECT_EQ(*ax().elementAttribute(terminal, ax::Parent), tagged("terminal-panel"));
  EXPECT_EQ(*ax().elementAttribute(terminal, ax::Window), window(31));
  EXPECT_TRUE(*ax().boolAttribute(terminal, ax::Focused));
  EXPECT_EQ(*ax().frame(terminal), (ScreenRect{10, 610, 10, 10}));
  auto children = ax().elementsAttribute(tagged("terminal-panel"), ax::Children);
  ASSERT_TRUE(children.ok());
  EXPECT_EQ(*children, std::vector<AXElement>{terminal});
  auto names = ax().attributeNames(terminal);
  ASSERT_TRUE(names.ok());
  // Looks for one name among the others, so the element may gain further attributes without
  // breaking the test.
  EXPECT_NE(std::find(names->begin(), names->end(), "AXDOMClassList"), names->end());
}

// The errors fall into kinds a caller must tell apart: InvalidElement for a well-formed element
// whose target does not exist, IllegalArgument for an element that cannot be used here at all, and
// NoValue for a known attribute with nothing in it.
TEST_F(AccessibilityTest, ReadsThatCannotAnswerSayWhy) {
  struct Case {
    const char* what;
    // Held as a function so that the read happens inside the loop, under the trace that names its
    // case.
    std::function<AXError()> read;
    AXError expected;
  };
  const Case cases[] = {
      {"text read of a flag",
       [&] { return axErrorOf(ax().stringAttribute(window(31), ax::Minimized).error()); },
       AXError::TypeMismatch},
      {"unknown attribute", [&] { return errorOf(ax().attribute(window(31), "AXNoSuchThing")); },
       AXError::AttributeUnsupported},
      {"parent of an application", [&] { return errorOf(ax().attribute(app(501), ax::Parent)); },
       AXError::NoValue},
      {"no such application", [&] { return errorOf(ax().attribute(app(4242), ax::Title)); },
       AXError::InvalidElement},
      {"null element", [&] { return errorOf(ax().attribute(AXElement(), ax::Title)); },
       AXError::IllegalArgument},
      {"element of another desktop",
       [&] {
         // The pid is 501, which this desktop does have, so the refusal comes from where the
         // element was made and not from a missing application. The other desktop stays alive
         // until the read is over.
         SimulatedDesktop other;
         return errorOf(ax().attribute(other.applicationElement(501), ax::Title));
       },
       AXError::IllegalArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.read(), c.expected);
  }
}

TEST_F(AccessibilityTest, ElementsOfClosedWindowsAndQuitApplicationsAreGone) {
  // Both elements are taken while their targets exist; the test is about handles that outlive what
  // they point to.
  auto w = window(32);
  auto terminal = tagged("terminal-1");
  ASSERT_TRUE(desktop->closeWindow(32).ok());
  EXPECT_EQ(errorOf(ax().attribute(w, ax::Title)), AXError::InvalidElement);
  EXPECT_EQ(numbersOf(*ax().elementsAttribute(app(501), ax::Windows)),
            (std::vector<std::uint32_t>{31}));
  ASSERT_TRUE(desktop->quitApplication(501).ok());
  EXPECT_EQ(errorOf(ax().attribute(app(501), ax::Title)), AXError::InvalidElement);
  // The terminal lies in window 31 of application 501. That window was never closed by itself, so
  // this shows that quitting an application also ends the elements inside its windows.
  EXPECT_EQ(errorOf(ax().attribute(terminal, ax::Role)), AXError::InvalidElement);
}

TEST_F(AccessibilityTest, LazyTreeOpensOnlyWhenTheClientAsks) {
  for (const char* flag : {ax::ManualAccessibility, ax::EnhancedUserInterface}) {
    SCOPED_TRACE(flag);
    // Each flag needs a fresh desktop: once the first flag has opened the tree it would stay open,
    // and the second would pass without doing anything. use() also replaces the services, so ax()
    // speaks to the new desktop.
    use(*sim::loadDesktop(test::scenePath("two-displays.json")));
    EXPECT_TRUE(ax().elementsAttribute(window(40), ax::Children)->empty());
    // The flag can be read before anyone sets it and is then false, not unsupported.
    EXPECT_FALSE(*ax().boolAttribute(app(610), flag));
    ASSERT_TRUE(ax().setAttribute(app(610), flag, true).ok());
    // The children are read again after the write, since the earlier list was the answer for the
    // closed tree.
    auto children = ax().elementsAttribute(window(40), ax::Children);
    ASSERT_TRUE(children.ok());
    ASSERT_EQ(children->size(), 2u);
    EXPECT_EQ((*children)[0], tagged("stop"));
    EXPECT_EQ(*ax().stringAttribute((*children)[1], ax::Title), "Model: Opus 4.1");
  }
}

// A write can fail in two ways: NotSettable when the attribute takes no writes, and
// IllegalArgument when it does but the value has the wrong kind or range. A case without an error
// expects success.
TEST_F(AccessibilityTest, WritesCheckSettabilityAndKind) {
  struct Case {
    const char* what;
    AXElement element;
    const char* attribute;
    AXValue value;
    std::optional<AXError> error;
  };
  const Case cases[] = {
      {"move a window", window(31), ax::Position, ScreenPoint{10, 30}, std::nullopt},
      {"resize a window", window(31), ax::Size, ScreenSize{700, 500}, std::nullopt},
      {"position given a size", window(31), ax::Position, ScreenSize{1, 1},
       AXError::IllegalArgument},
      {"negative size", window(31), ax::Size, ScreenSize{-1, 5}, AXError::IllegalArgument},
      {"window title", window(31), ax::Title, std::string("x"), AXError::NotSettable},
      {"value nobody may set", tagged("terminal-1"), ax::Value, std::string("x"),
       AXError::NotSettable},
      {"focus a settable element", tagged("terminal-1"), ax::Focused, true, std::nullopt},
      {"manual accessibility as text", app(501), ax::ManualAccessibility, std::string("yes"),
       AXError::IllegalArgument},
  };
  // The cases run in order on the same desktop, so the accepted writes add up and a refused one
  // must leave no trace.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = ax().setAttribute(c.element, c.attribute, c.value);
    if (c.error) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(axErrorOf(r.error()), *c.error) << r.error().message;
    } else {
      EXPECT_TRUE(r.ok()) << r.error().message;
    }
  }
  // The position comes from the first case and the size from the second: setting one keeps the
  // other. The refused size of -1 by 5 and the size given as a position changed nothing.
  EXPECT_EQ(desktop->window(31)->bounds, (ScreenRect{10, 30, 700, 500}));
  // Settability can be asked without writing, and must agree with what the writes above met: Title
  // was refused as NotSettable.
  EXPECT_TRUE(*ax().isAttributeSettable(window(31), ax::Minimized));
  EXPECT_FALSE(*ax().isAttributeSettable(window(31), ax::Title));
}

TEST_F(AccessibilityTest, WindowWritesChangeTheDesktop) {
  // Minimising the focused window hands the focus to the next one.
  ASSERT_TRUE(ax().setAttribute(window(31), ax::Minimized, true).ok());
  // A minimised window keeps its entry in the desktop, so it can still be looked up by number;
  // only its onScreen flag drops.
  EXPECT_FALSE(desktop->window(31)->onScreen);
  EXPECT_EQ(desktop->focusedWindow(501), 32u);
  ASSERT_TRUE(ax().setAttribute(window(31), ax::Minimized, false).ok());

  // Main moves the window before its siblings only.
  ASSERT_TRUE(ax().setAttribute(window(32), ax::Main, true).ok());
  // In the scene's own order, 31 comes before 32. Only these two windows of application 501 have
  // changed places; 40, 41, 50, 5 and 6 stay as they were.
  EXPECT_EQ(desktop->windowOrder(), (std::vector<std::uint32_t>{32, 31, 40, 41, 50, 5, 6}));
  EXPECT_EQ(desktop->frontmost(), 501);

  // Frontmost on an application activates it, ignoring other applications.
  ASSERT_TRUE(ax().setAttribute(app(700), ax::Frontmost, true).ok());
  EXPECT_EQ(desktop->frontmost(), 700);
  // back() on an empty list is undefined, so this has to stop the test before the next line.
  ASSERT_FALSE(desktop->activations().empty());
  EXPECT_EQ(desktop->activations().back().options, ActivateIgnoringOtherApps);
}

TEST_F(AccessibilityTest, RaiseBringsTheWindowAndItsApplicationToTheFront) {
  std::vector<std::string> activated;
  auto sub = services.workspace->observe(
      WorkspaceNotification::Kind::DidActivateApplication, [&](const WorkspaceNotification& n) {
        // The application in a notification may be null, so it is checked before its name is read;
        // the question mark would then show up in the comparison.
        activated.push_back(n.application ? n.application->name : "?");
      });
  // Window 40 belongs to 610 while 501 is in front, so one raise has to change three things at
  // once: the window order, the frontmost application and the focused window of 610.
  ASSERT_TRUE(ax().performAction(window(40), ax::RaiseAction).ok());
  EXPECT_EQ(desktop->windowOrder().front(), 40u);
  EXPECT_EQ(desktop->frontmost(), 610);
  EXPECT_EQ(desktop->focusedWindow(610), 40u);
  EXPECT_TRUE(activated.empty()) << "notifications wait for the main loop";
  sched.runUntilIdle();
  EXPECT_EQ(activated, std::vector<std::string>{"Claude"});

  ASSERT_TRUE(ax().performAction(tagged("stop"), ax::PressAction).ok());
  auto performed = desktop->performedActions();
  // The desktop keeps a log of actions in the order they were performed: entry 0 is the raise from
  // above, entry 1 the press.
  ASSERT_EQ(performed.size(), 2u);
  EXPECT_EQ(performed[1].element, tagged("stop"));
  EXPECT_EQ(performed[1].action, "AXPress");

  auto unsupported = ax().performAction(window(31), ax::PressAction);
  ASSERT_FALSE(unsupported.ok());
  EXPECT_EQ(axErrorOf(unsupported.error()), AXError::ActionUnsupported);
  // The list of actions agrees with the refusal just seen: a window offers a raise and no press.
  EXPECT_EQ(*ax().actionNames(window(31)), std::vector<std::string>{"AXRaise"});
}

TEST_F(AccessibilityTest, WindowNumbersOnlyForWindowsThatTellThem) {
  EXPECT_EQ(*ax().windowNumber(window(31)), 31u);
  // The terminal lies in a window, but the number belongs to the window element only and is not
  // looked up through the parents.
  EXPECT_FALSE(ax().windowNumber(tagged("terminal-1")).ok());
  // The desktop itself knows this window's number, as addWindow returns it, but a client asking
  // through accessibility is refused. Callers must therefore cope with a window that has no
  // readable number.
  sim::Window silent;
  silent.numberReadable = false;
  auto number = desktop->addWindow(501, silent);
  ASSERT_TRUE(number.ok());
  EXPECT_FALSE(ax().windowNumber(window(*number)).ok());
}

TEST_F(AccessibilityTest, WithoutTrustEveryCallIsRefusedAndPromptsAreCounted) {
  desktop->setTrusted(false);
  // The argument says whether to prompt: with false the state is only asked for and the count
  // stays 0, with true an untrusted client raises it to 1.
  EXPECT_FALSE(ax().isTrusted(false));
  EXPECT_EQ(desktop->trustPrompts(), 0u);
  EXPECT_FALSE(ax().isTrusted(true));
  EXPECT_EQ(desktop->trustPrompts(), 1u);

  // Takes the Error and not the result, because the calls below return results of different types.
  auto refused = [](const Error& e) { return axErrorOf(e) == AXError::APIDisabled; };
  EXPECT_TRUE(refused(ax().attribute(app(501), ax::Windows).error()));
  EXPECT_TRUE(refused(ax().setAttribute(app(610), ax::ManualAccessibility, true).error()));
  EXPECT_TRUE(refused(ax().performAction(window(40), ax::RaiseAction).error()));
  EXPECT_TRUE(refused(ax().windowNumber(window(31)).error()));
  EXPECT_TRUE(refused(ax().observe(app(501), ax::MovedNotification, [](auto&, auto&) {}).error()));
  EXPECT_EQ(desktop->windowOrder().front(), 31u) << "a refused raise changes nothing";

  desktop->setTrusted(true);
  EXPECT_TRUE(ax().isTrusted(true));
  // The call was made with prompting on, but a trusted client needs no prompt, so the count stays
  // at 1.
  EXPECT_EQ(desktop->trustPrompts(), 1u);
}

TEST_F(AccessibilityTest, ABusyApplicationFailsCallsWithShortTimeouts) {
  sim::Application busy;
  busy.name = "Busy";
  // The application takes 1.0 second to answer, so a call to it succeeds when the time-out in
  // force is longer, such as 2.0, and fails when it is shorter, such as 0.3.
  busy.responseDelay = 1.0;
  busy.windows.push_back({});
  auto pid = desktop->addApplication(busy);
  ASSERT_TRUE(pid.ok());
  // Fetched while the default time-out still holds. After the application's is set to 0.3 this
  // read would itself fail.
  const auto w = ax().elementsAttribute(app(*pid), ax::Windows)->front();

  EXPECT_TRUE(ax().attribute(app(*pid), ax::Title).ok()) << "the default time-out is long";
  ASSERT_TRUE(ax().setMessagingTimeout(app(*pid), 0.3).ok());
  EXPECT_EQ(errorOf(ax().attribute(app(*pid), ax::Title)), AXError::CannotComplete);
  EXPECT_EQ(errorOf(ax().attribute(w, ax::Title)), AXError::CannotComplete)
      << "the application's time-out covers its elements";
  // 2.0 exceeds the delay of 1.0 second, so the window answers again although its application is
  // still held to 0.3.
  ASSERT_TRUE(ax().setMessagingTimeout(w, 2.0).ok());
  EXPECT_TRUE(ax().attribute(w, ax::Title).ok()) << "an element's own time-out wins";
  EXPECT_DOUBLE_EQ(desktop->messagingTimeout(w), 2.0);
  // Zero does not mean no waiting: it drops the application's own value and brings back the
  // default. A negative time-out is refused.
  ASSERT_TRUE(ax().setMessagingTimeout(app(*pid), 0).ok());
  EXPECT_DOUBLE_EQ(desktop->messagingTimeout(app(*pid)),
                   SimulatedDesktop::kDefaultMessagingTimeout);
  EXPECT_FALSE(ax().setMessagingTimeout(w, -1).ok());

  // The title read after this adds one to the count and the time-out change adds none. The result
  // of the read is not needed.
  const auto before = desktop->accessibilityCalls();
  [[maybe_unused]] auto title = ax().attribute(app(*pid), ax::Title);
  ASSERT_TRUE(ax().setMessagingTimeout(app(*pid), 0.5).ok());
  EXPECT_EQ(desktop->accessibilityCalls(), before + 1) << "setting a time-out is not a call";
}

TEST_F(AccessibilityTest, ObserversHearOnTheMainLoopUntilCancelled) {
  std::vector<std::string> heard;
  // The handler notes which element it was given as well as the name, so a notification for a
  // different element would show as a question mark.
  auto onWindow = ax().observe(window(31), ax::MovedNotification,
                               [&](const AXElement& e, const std::string& n) {
                                 heard.push_back(n + (e == window(31) ? " 31" : " ?"));
                               });
  ASSERT_TRUE(onWindow.ok());
  auto onApp =
      ax().observe(app(501), ax::FocusedUIElementChangedNotification,
                   [&](const AXElement& e, const std::string& n) {
                     heard.push_back(n + (e == tagged("terminal-panel") ? " panel" : " ?"));
                   });
  ASSERT_TRUE(onApp.ok());

  ASSERT_TRUE(ax().setAttribute(window(31), ax::Position, ScreenPoint{5, 30}).ok());
  ASSERT_TRUE(desktop->focusElement(tagged("terminal-panel")).ok());
  ASSERT_TRUE(
      ax().setAttribute(window(32), ax::Position, ScreenPoint{1600, 30}).ok());  // another window
  // All three changes are already made, but nothing is delivered until the scheduler runs. Then
  // the two that are observed arrive in the order they happened; the move of window 32 is left out
  // because the first observer watches window 31 only.
  EXPECT_TRUE(heard.empty());
  sched.runUntilIdle();
  EXPECT_EQ(heard, (std::vector<std::string>{"AXMoved 31", "AXFocusedUIElementChanged panel"}));

  // Cancelled after the change but before delivery: never called.
  ASSERT_TRUE(ax().setAttribute(window(31), ax::Position, ScreenPoint{6, 30}).ok());
  onWindow->cancel();
  sched.runUntilIdle();
  // Still the two from before: cancelling also withdraws a notification that is already waiting.
  EXPECT_EQ(heard.size(), 2u);

  // A missing application is reported when registering, not by an observer that stays silent.
  EXPECT_EQ(axErrorOf(ax().observe(app(4242), ax::MovedNotification, [](auto&, auto&) {}).error()),
            AXError::InvalidElement);
}

TEST_F(AccessibilityTest, ClosingAWindowTellsItsApplicationsObservers) {
  std::vector<std::string> heard;
  // Registered on the application and not on window 32, so the observer's own element is still
  // there when the window goes.
  auto sub = ax().observe(app(501), ax::ElementDestroyedNotification,
                          [&](const AXElement&, const std::string& n) { heard.push_back(n); });
  ASSERT_TRUE(sub.ok());
  ASSERT_TRUE(desktop->closeWindow(32).ok());
  sched.runUntilIdle();
  EXPECT_EQ(heard, std::vector<std::string>{"AXUIElementDestroyed"});
}

}  // namespace
}  // namespace gp
