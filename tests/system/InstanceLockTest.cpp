// One copy per user: the lock in a private folder, and the one-line messages
// a later start sends to the running copy over a socket beside it.
#include "platform/system/InstanceLock.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/InstanceChannel.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

TEST(InstanceLockTest, OnlyOneHolderUntilItLetsGo) {
  test::TempDir dir;
  const std::string folder = dir.file("data/run");
  auto first = InstanceLock::tryAcquire(folder);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_TRUE(first->acquired());
  auto st = files::lstat(folder);
  ASSERT_TRUE(st);
  EXPECT_EQ(st->mode, 0700u);
  EXPECT_EQ(files::lstat(folder + "/lock")->mode, 0600u);

  // The lock is per open file, so a second try in this process is refused as
  // another process's would be.
  auto second = InstanceLock::tryAcquire(folder);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_FALSE(second->acquired());

  { InstanceLock gone = std::move(*first); }
  auto third = InstanceLock::tryAcquire(folder);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->acquired());
}

TEST(InstanceLockTest, LinksAreNeverUsed) {
  test::TempDir dir;
  ASSERT_TRUE(files::makeDirs(dir.file("elsewhere")).ok());
  // The folder is a link.
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("run").c_str()), 0);
  EXPECT_FALSE(InstanceLock::tryAcquire(dir.file("run")));
  // The lock file is a link.
  ASSERT_TRUE(files::makeDirs(dir.file("own")).ok());
  ASSERT_EQ(::symlink(dir.file("elsewhere/target").c_str(), dir.file("own/lock").c_str()), 0);
  EXPECT_FALSE(InstanceLock::tryAcquire(dir.file("own")));
  EXPECT_FALSE(files::exists(dir.file("elsewhere/target")));
}

class InstanceChannelTest : public ::testing::Test {
 protected:
  // Runs the loop until `sender` (on a thread of its own) is done.
  Expected<void> sendWhileRunning(const std::string& message, double timeout = 3) {
    std::atomic<bool> done{false};
    Expected<void> result;
    std::thread sender([&] {
      result = sendToInstance(socket, message, timeout);
      done = true;
    });
    while (!done) loop.runFor(0.01);
    sender.join();
    return result;
  }

  test::TempDir dir;
  std::string socket = dir.file("instance.sock");
  SystemClock clock;
  RunLoop loop{clock.media()};
  std::vector<std::string> received;
};

TEST_F(InstanceChannelTest, AMessageArrivesAndIsAnswered) {
  // A leftover socket of a copy that crashed is replaced.
  int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
  ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(stale);

  auto listener = InstanceListener::listen(loop, socket, [&](const std::string& m) { received.push_back(m); });
  ASSERT_TRUE(listener) << listener.error().message;
  auto sent = sendWhileRunning("reopen");
  EXPECT_TRUE(sent) << (sent ? "" : sent.error().message);
  EXPECT_TRUE(sendWhileRunning("reopen"));
  EXPECT_EQ(received, (std::vector<std::string>{"reopen", "reopen"}));

  // Not one line: refused before anything is sent.
  EXPECT_FALSE(sendToInstance(socket, "two\nlines", 1));
  EXPECT_FALSE(sendToInstance(socket, std::string(InstanceListener::kMaxMessage + 1, 'x'), 1));
  EXPECT_EQ(received.size(), 2u);

  listener->reset();
  EXPECT_FALSE(files::lstat(socket)) << "the socket goes with its listener";
}

TEST_F(InstanceChannelTest, NothingButOurSocketIsTalkedToOrReplaced) {
  // Nobody listens: the sender gives up after its time.
  auto none = sendToInstance(socket, "reopen", 0.2);
  ASSERT_FALSE(none);

  // A link where the socket belongs: not followed by either side.
  auto listener = InstanceListener::listen(loop, dir.file("real.sock"), [&](const std::string& m) {
    received.push_back(m);
  });
  ASSERT_TRUE(listener);
  ASSERT_EQ(::symlink(dir.file("real.sock").c_str(), socket.c_str()), 0);
  auto viaLink = sendWhileRunning("reopen", 0.5);
  ASSERT_FALSE(viaLink);
  EXPECT_EQ(viaLink.error().code, EPERM);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(InstanceListener::listen(loop, socket, {}));
  EXPECT_EQ(files::lstat(socket)->kind, files::FileInfo::Kind::Symlink);

  // A plain file there is not a leftover socket: left alone.
  ASSERT_TRUE(files::writeAtomic(dir.file("file.sock"), "mine").ok());
  EXPECT_FALSE(InstanceListener::listen(loop, dir.file("file.sock"), {}));
  EXPECT_EQ(files::readFile(dir.file("file.sock"), 16).valueOr(""), "mine");
}

TEST_F(InstanceChannelTest, APeerThatSaysNothingIsDroppedAndOthersStillGetThrough) {
  auto listener = InstanceListener::listen(loop, socket, [&](const std::string& m) { received.push_back(m); });
  ASSERT_TRUE(listener);
  int silent = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
  ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_TRUE(sendWhileRunning("reopen"));
  EXPECT_EQ(received, std::vector<std::string>{"reopen"});
  // After its time the silent peer is hung up on.
  loop.runFor(InstanceListener::kPeerSeconds + 0.2);
  char byte;
  EXPECT_EQ(::recv(silent, &byte, 1, MSG_DONTWAIT), 0);
  ::close(silent);
}

}  // namespace
}  // namespace gp
