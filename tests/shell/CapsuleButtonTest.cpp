// The status button's capsule: shown from the rows, drawn again only when
// what it shows changed, pulsing only while a session works.
#include "app/shell/CapsuleButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusItem.h"
#include "tests/shell/ShellFixture.h"

namespace gp::shelltest {
namespace {

class CapsuleButtonTest : public ShellFixture {
 protected:
  CapsuleButtonTest() {
    item = app.statusBar().statusItem(StatusItem::kVariableLength);
    item->button()->setTitle("…");
    capsule.attach(item->button());
  }
  ~CapsuleButtonTest() override { item.reset(); }
  std::shared_ptr<const Image> image() const { return item->button()->image(); }

  std::shared_ptr<StatusItem> item;
  CapsuleButton capsule{settings};
};

TEST_F(CapsuleButtonTest, TheFirstPublishReplacesTheTitleAndAnUnchangedCapsuleIsNotDrawnAgain) {
  EXPECT_EQ(item->button()->title(), "…");
  EXPECT_FALSE(image());
  std::vector<SessionRow> published = {row("pts1", "needs"), row("pts2", "idle")};
  capsule.update(published);
  auto first = image();
  ASSERT_TRUE(first);
  EXPECT_EQ(item->button()->title(), "");
  EXPECT_EQ(first->size(), Size(capsuleWidth(menuSegments(published, settings)), kCapsuleHeight));

  struct Step {
    const char* what;
    std::function<void()> change;
    bool redrawn;
  } steps[] = {
      {"the same rows again", [&] { capsule.update(published); }, false},
      {"other rows, same counts", [&] { capsule.update({row("pts7", "needs"), row("pts8", "seen")}); }, false},
      {"a tick without a working session", [&] { capsule.tick(); }, false},
      {"another count", [&] { capsule.update({row("pts1", "needs"), row("pts2", "needs")}); }, true},
      {"a user colour for needs", [&] {
         settings.setUserColor(Color::rgb(0.1, 0.2, 0.9), SessionStatus::needs);
         capsule.update({row("pts1", "needs"), row("pts2", "needs")});
       }, true},
      {"the dark appearance", [&] {
         app.setAppearance(Appearance::Dark);
         settle();
         capsule.update({row("pts1", "needs"), row("pts2", "needs")});
       }, true},
  };
  for (const Step& s : steps) {
    auto before = image();
    s.change();
    EXPECT_EQ(image() != before, s.redrawn) << s.what;
  }
  EXPECT_EQ(capsule.spinnerIndex(), 0);
}

TEST_F(CapsuleButtonTest, TicksPulseTheWorkingDotOnlyWhileASessionWorks) {
  std::vector<SessionRow> working = {row("pts1", "working")};
  capsule.update(working);
  for (int step = 1; step <= 12; ++step) {
    auto before = image();
    capsule.tick();
    EXPECT_EQ(capsule.spinnerIndex(), step);
    EXPECT_NE(image(), before) << "each step changes the pulse";
    EXPECT_TRUE(item->trayLook().moving) << "a tray asks for one size a step";
  }
  // Once no session works the steps stop and the index keeps its value.
  std::vector<SessionRow> idle = {row("pts1", "done")};
  capsule.update(idle);
  EXPECT_FALSE(item->trayLook().moving) << "a still look goes at every size";
  auto still = image();
  capsule.tick();
  EXPECT_EQ(capsule.spinnerIndex(), 12);
  EXPECT_EQ(image(), still);
}

// Pictures kept from earlier pulse steps come back only for their own look:
// each step shows exactly what drawing it afresh gives, through a change of
// counts in the middle of a cycle, and a later cycle shows the very pictures
// of the one before.
TEST_F(CapsuleButtonTest, KeptPulsePicturesMatchTheirLook) {
  std::vector<SessionRow> rows = {row("pts1", "working")};
  capsule.update(rows);
  std::vector<const Image*> shown;
  for (int step = 1; step <= 42; ++step) {
    if (step == 7) {
      rows.push_back(row("pts2", "working"));  // a second working session
      capsule.update(rows);
    }
    capsule.tick();
    ASSERT_TRUE(image());
    shown.push_back(image().get());
    const Image fresh = renderCapsule(menuSegments(rows, settings), capsule.spinnerIndex(),
                                      item->button()->effectiveAppearance(), item->button()->backingScale());
    EXPECT_EQ(image()->rgba(), fresh.rgba()) << "step " << step;
    EXPECT_EQ(image()->size(), fresh.size()) << "step " << step;
  }
  for (std::size_t i = 18; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i], shown[i - 12]) << "step " << i + 1 << " was drawn again";
  }
}

// The tray's square pictures of a look are drawn once per size: asked for
// again, through a later pulse cycle, they are the very pictures drawn first;
// another size is drawn at its own size, and each matches a fresh drawing.
TEST_F(CapsuleButtonTest, TraySquaresAreDrawnOncePerSizeAndLook) {
  capsule.update({row("pts1", "working")});
  const auto squareOf = [&](int side) { return item->trayLook().square(side); };
  std::vector<std::shared_ptr<const Image>> firstCycle;
  for (int step = 1; step <= 12; ++step) {
    capsule.tick();
    firstCycle.push_back(squareOf(22));
    ASSERT_TRUE(firstCycle.back());
    EXPECT_EQ(squareOf(22), firstCycle.back()) << "asked twice in step " << step;
  }
  for (int step = 1; step <= 12; ++step) {
    capsule.tick();
    EXPECT_EQ(squareOf(22), firstCycle[static_cast<std::size_t>(step - 1)]) << "step " << step << " drawn again";
    const auto big = squareOf(48);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->width(), 48);
    EXPECT_EQ(big->height(), 48);
    EXPECT_NE(big, squareOf(22));
  }
  const CapsuleLook look = capsuleLook(menuSegments({row("pts1", "working")}, settings), capsule.spinnerIndex(),
                                       item->button()->effectiveAppearance(), item->button()->backingScale());
  EXPECT_EQ(squareOf(48)->rgba(), renderSquareCapsule(look, 48).rgba());
  EXPECT_EQ(squareOf(22)->rgba(), renderSquareCapsule(look, 22).rgba());
}

TEST_F(CapsuleButtonTest, WithoutAButtonNothingIsDrawn) {
  CapsuleButton loose{settings};
  loose.update({row("pts1", "working")});
  loose.tick();
  EXPECT_EQ(loose.spinnerIndex(), 1);
  EXPECT_FALSE(image());
}

}  // namespace
}  // namespace gp::shelltest
