#include "app/core/desktop/DesktopTreeSearch.h"

#include <gtest/gtest.h>

#include "platform/system/AXNames.h"
#include "tests/core/DesktopSceneSupport.h"

namespace gp {
namespace {

TEST(DesktopTreeSearch, ProgressText) {
  struct Case {
    std::string value;
    bool progress;
  };
  const std::vector<Case> cases = {
      {"Thinking…", true},
      {"…", true},
      {"Putting it together…", true},
      {"Putting  it together…", true},  // runs of blanks make no empty words
      {"Putting it all together…", false},
      {"Thinking...", false},  // three dots are not the ellipsis character
      {"Thinking… ", false},
      {std::string(29, 'x') + "…", true},  // counted in characters, not bytes
      {std::string(30, 'x') + "…", false},
      {"思考中…", true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DesktopTreeSearch::isProgressText(c.value), c.progress);
  }
}

TEST(DesktopTreeSearch, ModelFromPopUpTitle) {
  struct Case {
    const char* title;
    std::optional<std::string> model;
  };
  const Case cases[] = {
      {"Model: Opus 4.1", "Opus 4.1"},
      {"Model: Sonnet 4.5", "Sonnet 4.5"},
      {"Sonnet 4.5", "Sonnet 4.5"},
      {"Model:\xC2\xA0Haiku 3.5\n", "Haiku 3.5"},  // no-break space, line feed
      {"\t: Claude 3 Opus :", "Claude 3 Opus"},
      {"ModelFable 2", "Fable 2"},
      {"Model: opus 4", std::nullopt},  // families are matched exactly
      {"Model: Turbo 9", std::nullopt},
      {"Model", std::nullopt},
      {"Opus-4", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(DesktopTreeSearch::modelFromTitle(c.title), c.model);
  }
}

TEST(DesktopTreeSearch, TreeSearchesStopAtTheirDepthLimits) {
  test::DesktopScene scene;
  Accessibility& ax = *scene.services.accessibility;
  // Open the lazy tree as the watcher does.
  ASSERT_TRUE(ax.setAttribute(ax.applicationElement(test::kDesktopPid), ax::ManualAccessibility, AXValue(true)).ok());
  DesktopTreeSearch search(ax);

  auto chain = [](sim::Element leaf, int levels) {
    for (int i = 0; i < levels; ++i) {
      sim::Element outer;
      outer.children.push_back(std::move(leaf));
      leaf = std::move(outer);
    }
    return leaf;
  };
  sim::Element stop;
  stop.role = "AXButton";
  stop.description = "STOP RESPONSE now";
  sim::Element popUp;
  popUp.role = "AXPopUpButton";
  popUp.title = "Model: Haiku 4";

  // The window is depth 0 and the content root depth 1, so each chain starts
  // at depth 2 and its leaf sits at depth 2 + levels.
  sim::Element shallow;
  shallow.children = {chain(stop, 58), chain(popUp, 58)};  // depth 60: found
  sim::Element deep;
  deep.children = {chain(stop, 59), chain(popUp, 59)};  // depth 61: too deep
  ASSERT_TRUE(scene.desktop->addElement(scene.desktop->windowElement(42), shallow).ok());
  sim::Window other;
  other.number = 46;
  ASSERT_TRUE(scene.desktop->addWindow(test::kDesktopPid, other).ok());
  ASSERT_TRUE(scene.desktop->addElement(scene.desktop->windowElement(46), deep).ok());

  AXElement w42 = scene.desktop->windowElement(42);
  AXElement w46 = scene.desktop->windowElement(46);
  EXPECT_TRUE(search.hasStopButton(w42));
  EXPECT_EQ(search.findModel(w42), "Haiku 4");
  EXPECT_FALSE(search.hasStopButton(w46));
  EXPECT_EQ(search.findModel(w46), std::nullopt);

  // A failed read is an absent attribute, not an error.
  scene.desktop->setTrusted(false);
  EXPECT_EQ(search.stringAttr(w42, ax::Title), std::nullopt);
  EXPECT_TRUE(search.children(w42).empty());
  EXPECT_FALSE(search.hasStopButton(w42));
}

}  // namespace
}  // namespace gp
