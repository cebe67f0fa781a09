// The editor extension's files as the app writes and reads them: what
// confirms a focus request, the retries and the give-up line, the
// installation test, and requests that never write through a planted link.
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/attention/JumpFixture.h"

namespace gp::test {
namespace {

// Drives the editor channel through the request files it writes and the token file it reads, with
// the fixture's scheduler in place of real time. A chain begins with beginJump, whose number
// verifyTerminalFocus carries along, so that a later beginJump can end the older chain. A check
// that finds the wrong token asks again, which raises the counter in the request file. The last
// tests call single methods and look at the files left behind.
class EditorChannelTest : public JumpFixture {
 protected:
  void SetUp() override { loadScene(); }

  // A jump's chain for shell 4242 from its first request, run to its end.
  void runChain() {
    const std::int64_t seq = channel().beginJump();
    channel().requestTerminalFocus(4242);
    channel().verifyTerminalFocus(4242, seq, 0);
    sched.advance(5);
  }
};

TEST_F(EditorChannelTest, WhatTheTokenSaysDecidesWhetherTheChainRetries) {
  // The first non-empty field between colons decides: "::4242::" confirms, while "4243:4242" does
  // not, since a match in a later field counts for nothing. Three requests are the first one and
  // two retries.
  const struct {
    std::optional<std::string> token;  // none: no file
    int requests;                      // written in all
    std::string gaveUp;                // the give-up line, or "" when confirmed
  } cases[] = {
      {"4242:/dev/pts/3:1700000000", 1, ""},
      {"4242", 1, ""},
      {"  4242\n", 1, ""},
      {":4242", 1, ""},
      {"::4242::", 1, ""},
      {"+4242", 1, ""},
      {"a:4242", 3, "GP jump: verify GAVE UP — token names sha, wanted sh4242 (n/a)"},
      {"4243:4242", 3, "GP jump: verify GAVE UP — token names sh4243, wanted sh4242 (needs)"},
      {"99999999999:4242", 3, "GP jump: verify GAVE UP — token names sh99999999999, wanted sh4242 (n/a)"},
      {"", 3, "GP jump: verify GAVE UP — token names sh, wanted sh4242 (n/a)"},
      {std::nullopt, 3, "GP jump: verify GAVE UP — token names sh, wanted sh4242 (n/a)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.token.value_or("(no file)"));
    // The counts below start from 1 in each case, so the scene is loaded again and the old files
    // removed; a counter carried over would read 2 in the second case.
    SetUp();
    log.clear();
    (void)files::remove(dataFile("active-terminal"));
    (void)files::remove(dataFile(EditorChannel::kFocusRequest));
    // The only row belongs to shell 4243, which gives that give-up line its "needs"; the other
    // refused tokens match no row and read "n/a".
    sessions.rows_ = {editorRow(4243, "webapp", SessionStatus::needs)};
    if (c.token) reportFocused(*c.token);
    runChain();
    EXPECT_EQ(channel().focusSeq(), c.requests);
    EXPECT_EQ(readData(EditorChannel::kFocusRequest), "4242:" + std::to_string(c.requests));
    EXPECT_EQ(log.linesIn("GP jump:"),
              c.gaveUp.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.gaveUp});
  }
}

TEST_F(EditorChannelTest, ANewerJumpStopsTheChainAtItsNextCheck) {
  const std::int64_t seq = channel().beginJump();
  channel().requestTerminalFocus(4242);
  channel().verifyTerminalFocus(4242, seq, 0);
  // Stops between the first check and the second; a full chain would reach 3 requests.
  sched.advance(0.8);
  EXPECT_EQ(channel().focusSeq(), 2);  // the first check failed and asked again
  // The pending check now carries an outdated number, so it ends without a third request and
  // without a give-up line.
  channel().beginJump();
  sched.advance(5);
  EXPECT_EQ(channel().focusSeq(), 2);
  EXPECT_TRUE(log.linesIn("GP jump:").empty());
}

TEST_F(EditorChannelTest, TheExtensionCountsAsInstalledByItsFolderName) {
  for (EditorApp editor : allEditorApps) EXPECT_FALSE(channel().extensionInstalled(editor));
  const std::string vscode = extDir(EditorApp::vscode, home.path());
  ASSERT_TRUE(files::makeDirs(files::joinPath(vscode, "someone.else-1.0.0")).ok());
  ASSERT_TRUE(files::makeDirs(files::joinPath(vscode, "Glimmerpod.focus-1.0.0")).ok());
  // Another publisher does not count, nor does a capital G: the comparison minds case.
  EXPECT_FALSE(channel().extensionInstalled(EditorApp::vscode));
  // Written as an empty file, because the entry's name alone decides, whatever version follows it.
  home.write(".vscode/extensions/glimmerpod.focus-0.9.1", "");
  EXPECT_TRUE(channel().extensionInstalled(EditorApp::vscode));
  EXPECT_FALSE(channel().extensionInstalled(EditorApp::cursor));
  installExtension(EditorApp::windsurf);
  EXPECT_TRUE(channel().extensionInstalled(EditorApp::windsurf));
}

TEST_F(EditorChannelTest, RequestsReplaceALinkInsteadOfWritingThroughIt) {
  installExtension(EditorApp::vscode);
  const std::string victim = home.write("victim", "keep me");
  ASSERT_EQ(::symlink(victim.c_str(), dataFile(EditorChannel::kFocusRequest).c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), dataFile(EditorChannel::kOpenTerminalRequest).c_str()), 0);
  channel().requestTerminalFocus(77);
  channel().requestTerminalOpen(home.path());
  EXPECT_EQ(home.read("victim"), "keep me");
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "77:1");
  // lstat looks at the entry itself; a call that follows links would report the victim, also a
  // regular file, and prove nothing.
  auto info = files::lstat(dataFile(EditorChannel::kOpenTerminalRequest));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->kind, files::FileInfo::Kind::Regular);
}

TEST_F(EditorChannelTest, AMissingDataFolderIsMadeForTheRequest) {
  ASSERT_TRUE(files::removeTree(dataDir).ok());
  channel().requestTerminalFocus(31);
  EXPECT_EQ(readData(EditorChannel::kFocusRequest), "31:1");
}

}  // namespace
}  // namespace gp::test
