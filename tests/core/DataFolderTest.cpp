// A hostile data folder: one that is a link, another user's or open to all,
// and links planted inside it. The app makes its own folder private, refuses
// one that is not its own with one log line, and reads nothing through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/discovery/HookFiles.h"
#include "app/core/discovery/TranscriptReader.h"
#include "app/core/probe/UsageSnapshotFile.h"
#include "tests/core/AppControllerFixture.h"
#include "tests/core/AppControllerPeer.h"

namespace gp {
namespace {

TEST(DataFolderTest, TheAppMakesItsFolderPrivateOrRefusesOneNotItsOwn) {
  struct Case {
    const char* what;
    std::function<void(test::TestDir& home, const std::string& dataDir)> plant;
    bool refused;
    bool needsRoot = false;  // only root can hand a folder to another user
  };
  const Case cases[] = {
      {"missing", [](test::TestDir&, const std::string&) {}, false},
      {"open to everyone",
       [](test::TestDir&, const std::string& dataDir) {
         ASSERT_TRUE(files::makeDirs(dataDir).ok());
         ASSERT_EQ(::chmod(dataDir.c_str(), 0777), 0);
       },
       false},
      {"a link to another folder",
       [](test::TestDir& home, const std::string& dataDir) {
         ASSERT_TRUE(files::makeDirs(home.file("elsewhere")).ok());
         ASSERT_EQ(::chmod(home.file("elsewhere").c_str(), 0755), 0);
         ASSERT_TRUE(files::makeDirs(home.file(".claude")).ok());
         ASSERT_EQ(::symlink(home.file("elsewhere").c_str(), dataDir.c_str()), 0);
       },
       true},
      {"another user's",
       [](test::TestDir&, const std::string& dataDir) {
         ASSERT_TRUE(files::makeDirs(dataDir).ok());
         ASSERT_EQ(::chmod(dataDir.c_str(), 0755), 0);
         ASSERT_EQ(::chown(dataDir.c_str(), 65534, 65534), 0);
       },
       true, true},
  };
  for (const Case& c : cases) {
    if (c.needsRoot && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    test::AppHarness h;
    c.plant(h.home, h.paths.dataDir);
    h.build();
    h.app->applicationDidFinishLaunching();
    h.loop.runUntilIdle();
    h.loop.advance(5);
    auto refusals = h.log.linesIn("GP app:");
    if (c.refused) {
      ASSERT_EQ(refusals.size(), 1u);
      EXPECT_NE(refusals[0].find(h.paths.dataDir), std::string::npos) << refusals[0];
      EXPECT_NE(files::stat(h.paths.dataDir)->mode, 0700u) << "left as it is";
      // The usage probe, which writes there, does not start.
      EXPECT_EQ(AppControllerPeer::usageProbe(*h.app).request(0), UsageProbe::Outcome::NoDataFolder);
    } else {
      EXPECT_TRUE(refusals.empty());
      EXPECT_EQ(files::lstat(h.paths.dataDir)->kind, files::FileInfo::Kind::Directory);
      EXPECT_EQ(files::lstat(h.paths.dataDir)->mode, 0700u);
    }
  }
}

// Links planted among the files the app reads: each reads as missing, so a
// session's status, title or transcript cannot be taken from another file.
TEST(DataFolderTest, PlantedLinksAreNotReadThrough) {
  test::TestDir home;
  const std::string dataDir = home.file(".claude/glimmerpod");
  ASSERT_TRUE(files::makeDirs(dataDir).ok());
  const std::string elsewhere = home.write("elsewhere/notes", "needs\n");
  const std::string snapshot = home.write("elsewhere/usage.json", R"({"session_pct":12})");
  for (const char* name : {"state-pts1", "title-pts1", "tp-pts1", "ctx-pts1", "agents-pts1"}) {
    ASSERT_EQ(::symlink(elsewhere.c_str(), files::joinPath(dataDir, name).c_str()), 0);
  }
  ASSERT_EQ(::symlink(snapshot.c_str(), files::joinPath(dataDir, "usage.json").c_str()), 0);

  TranscriptReader transcripts(dataDir);
  HookFiles hooks(dataDir, transcripts);
  EXPECT_EQ(hooks.sessionStatus("pts1"), SessionStatus::idle);
  EXPECT_EQ(hooks.sessionTitle("pts1"), "");
  EXPECT_EQ(hooks.stateMTime("pts1"), 0);
  EXPECT_EQ(hooks.contextTokens("pts1"), 0);
  EXPECT_TRUE(hooks.backgroundAgents("pts1", 0).empty());
  EXPECT_FALSE(transcripts.liveInfo("pts1"));
  EXPECT_FALSE(readUsageSnapshot(files::joinPath(dataDir, "usage.json")));
}

}  // namespace
}  // namespace gp
