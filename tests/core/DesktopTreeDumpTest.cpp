/*
 * Tests the text dump of a window's accessibility tree, which is written to the data directory
 * only when a request file is there. The fixture pairs the simulated scene with a dump of its own
 * on the same directory, so a test can call dumpIfAsked directly or let the scene's watcher dump
 * through desktopStatus. The cases cover the text format, the cycle of files per window, file
 * permissions and the limits of the walk.
 */
#include "app/core/desktop/DesktopTreeDump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/AXNames.h"
#include "tests/core/DesktopSceneSupport.h"

namespace gp {
namespace {

// The fraction shows that the header cuts the time to whole seconds: it prints 1800000000, where
// rounding would give 1800000001.
constexpr double kNow = 1'800'000'000.75;

class DesktopTreeDumpTest : public ::testing::Test {
 protected:
  DesktopTreeDumpTest() {
    // Tests that call the dump directly bypass the watcher, so the fixture itself has to ask the
    // app for its tree.
    Accessibility& ax = *scene.services.accessibility;
    // Open the lazy tree as the watcher does.
    EXPECT_TRUE(ax.setAttribute(ax.applicationElement(test::kDesktopPid), ax::ManualAccessibility,
                                AXValue(true)).ok());
  }
  // The file is empty: its presence alone is the request.
  void request() { scene.dir.write("data/design-ax-dump.request", ""); }
  // A file that cannot be read gives "<missing>", so a failed comparison shows the reason.
  std::string read(std::uint32_t wid, int index) {
    return files::readFile(dump.path(wid, index), 1 << 20).valueOr("<missing>");
  }
  unsigned mode(const std::string& path) {
    auto info = files::lstat(path);
    return info ? info->mode : 0;
  }
  int dumpFiles() {
    int n = 0;
    for (const auto& name : files::listDir(scene.dataDir()).valueOr({})) {
      n += name.starts_with("design-tree-");
    }
    return n;
  }
  AXElement window(std::uint32_t wid) { return scene.desktop->windowElement(wid); }

  // Declared before the dump, whose initializer takes the scene's accessibility service and data
  // directory.
  test::DesktopScene scene;
  DesktopTreeDump dump{*scene.services.accessibility, scene.dataDir()};
};

TEST_F(DesktopTreeDumpTest, WritesNothingWithoutTheRequestFile) {
  dump.dumpIfAsked(window(41), 41, false, kNow);
  // The watcher's own probe must write nothing either.
  ASSERT_TRUE(scene.watcher->desktopStatus().has_value());
  EXPECT_EQ(dumpFiles(), 0);
}

TEST_F(DesktopTreeDumpTest, TreeTextAndHeader) {
  sim::Element list;
  list.role = "AXList";
  list.attributes[ax::DOMIdentifier] = std::string("history");
  list.attributes[ax::DOMClassList] = std::vector<std::string>{"a", "b"};  // not a text: left out
  sim::Element item;
  // An element with an empty role is printed as "?".
  item.role = "";
  item.value = AXValue(std::string("Hello"));
  item.description = "greeting";
  list.children.push_back(item);
  ASSERT_TRUE(scene.desktop->addElement(window(42), list).ok());
  request();

  dump.dumpIfAsked(window(42), 42, true, kNow);
  // Three nodes are the window, the list and its item, each indented by one space per level.
  EXPECT_EQ(read(42, 0),
            "[1800000000] wid=42 isDesign=true nodes=3\n"
            "AXWindow | Subrole=AXStandardWindow | Title=Claude\n"
            " AXList | DOMIdentifier=history\n"
            "  ? | Description=greeting | Value=Hello");
  EXPECT_EQ(dump.treeLines(window(41))[2], "  AXButton | Description=Stop response");
}

TEST_F(DesktopTreeDumpTest, EachChangeTakesTheNextOfSixFiles) {
  // One request serves every dump in this test; writing a dump does not use it up.
  request();
  dump.dumpIfAsked(window(42), 42, false, kNow);
  // Only the time differs here, so the header's timestamp does not count as a change.
  dump.dumpIfAsked(window(42), 42, false, kNow + 5);  // unchanged: nothing written
  EXPECT_EQ(dumpFiles(), 1);

  for (int change = 1; change <= 6; ++change) {
    ASSERT_TRUE(scene.desktop->setWindowTitle(42, "Chat " + std::to_string(change)).ok());
    dump.dumpIfAsked(window(42), 42, false, kNow + change);
  }
  // Seven dumps: the seventh replaced the first.
  EXPECT_EQ(dumpFiles(), 6);
  // The first dump took index 0 and changes 1 to 5 took indexes 1 to 5, so change 6 wraps round to
  // 0.
  EXPECT_NE(read(42, 0).find("Title=Chat 6"), std::string::npos);
  EXPECT_NE(read(42, 1).find("Title=Chat 1"), std::string::npos);
  EXPECT_NE(read(42, 5).find("Title=Chat 5"), std::string::npos);

  // Each window has its own cycle.
  dump.dumpIfAsked(window(43), 43, true, kNow);
  EXPECT_NE(read(43, 0).find("wid=43 isDesign=true"), std::string::npos);
}

TEST_F(DesktopTreeDumpTest, DumpsAreReadableByTheOwnerOnly) {
  request();
  const mode_t old = ::umask(0);  // the most permissive umask must not widen them
  // An older dump that others could read, and a link planted where the next one goes.
  std::string wider = scene.dir.write("data/design-tree-41-0.txt", "old");
  ASSERT_EQ(::chmod(wider.c_str(), 0644), 0);
  std::string outside = scene.dir.write("outside.txt", "keep");
  ASSERT_EQ(::symlink(outside.c_str(), dump.path(42, 0).c_str()), 0);

  ASSERT_TRUE(scene.watcher->desktopStatus().has_value());  // dumps 41, 42 and 43
  ::umask(old);

  for (std::uint32_t wid : {41u, 42u, 43u}) {
    SCOPED_TRACE(wid);
    // lstat does not follow links, so a link left in place at 42's path would fail the kind check.
    auto info = files::lstat(dump.path(wid, 0));
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->kind, files::FileInfo::Kind::Regular);
    EXPECT_EQ(info->mode, 0600u);
  }
  EXPECT_NE(read(41, 0).find("wid=41 isDesign=false"), std::string::npos);
  EXPECT_NE(read(43, 0).find("wid=43 isDesign=true"), std::string::npos);
  EXPECT_EQ(files::readFile(outside, 100).valueOr(""), "keep");
}

TEST_F(DesktopTreeDumpTest, WalkStopsAtSixtyLevelsAndThreeThousandLines) {
  sim::Element chain;
  chain.role = "AXLeaf";
  // The leaf and its 69 wrappers fill depths 1 to 70 below the window, so the walk ends on a
  // wrapper at depth 60 and never prints AXLeaf.
  for (int i = 0; i < 69; ++i) {
    sim::Element outer;
    outer.children.push_back(std::move(chain));
    chain = std::move(outer);
  }
  ASSERT_TRUE(scene.desktop->addElement(window(42), chain).ok());
  auto deep = dump.treeLines(window(42));
  ASSERT_EQ(deep.size(), 61u);  // depths 0 to 60
  EXPECT_EQ(deep.back(), std::string(60, ' ') + "AXGroup");

  sim::Element wide;
  // With the window, its two existing descendants and the new parent this makes 3104 nodes; the
  // header reports the 3000 lines kept.
  wide.children.resize(3100);
  ASSERT_TRUE(scene.desktop->addElement(window(43), wide).ok());
  request();
  dump.dumpIfAsked(window(43), 43, true, kNow);
  EXPECT_EQ(read(43, 0).substr(0, read(43, 0).find('\n')),
            "[1800000000] wid=43 isDesign=true nodes=3000");
}

}  // namespace
}  // namespace gp
