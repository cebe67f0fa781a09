// One copy per user: the lock, a socket name with nothing on disk, told apart
// from anything else that took the name; the folder's lock file; and the
// one-line messages a later start sends to the running copy over a socket.
#include "platform/system/InstanceLock.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/system/AbstractSocketHolder.h"
#include "platform/system/FileLock.h"
#include "platform/system/InstanceChannel.h"
#include "tests/support/OtherUserSocket.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

// A name of the test's own: the abstract namespace is shared by every
// process of the machine's network namespace.
std::string uniqueName(const test::TempDir& dir, const char* leaf) { return "gp-test:" + dir.file(leaf); }

TEST(InstanceLockTest, OnlyOneHolderUntilItLetsGo) {
  test::TempDir dir;
  const std::string name = uniqueName(dir, "lock");
  auto first = InstanceLock::tryAcquire(name);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_TRUE(first->acquired());
  EXPECT_TRUE(files::listDir(dir.path())->empty()) << "nothing on disk";

  // A name is bound once, so a second try in this process is refused as
  // another process's would be.
  auto second = InstanceLock::tryAcquire(name);
  ASSERT_TRUE(second) << second.error().message;
  EXPECT_FALSE(second->acquired());
  EXPECT_EQ(second->socket(), -1);

  { InstanceLock gone = std::move(*first); }
  auto third = InstanceLock::tryAcquire(name);
  ASSERT_TRUE(third);
  EXPECT_TRUE(third->acquired());

  EXPECT_FALSE(InstanceLock::tryAcquire(""));
  EXPECT_FALSE(InstanceLock::tryAcquire(std::string(InstanceLock::kMaxName + 1, 'n')));
}

// A socket of this process bound to `name`, listening or not.
int bindName(const std::string& name, bool listening) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
  if (listening) {
    EXPECT_EQ(::listen(fd, 4), 0);
  }
  return fd;
}

// Whatever holds the name is named at once, and only a listener of this
// user is taken for another copy: a later start neither hands over to
// another user's program nor waits on a socket that never answers.
TEST(InstanceLockTest, ANameTakenByAnythingButACopyOfOursIsToldApart) {
  struct Case {
    const char* what;
    bool otherUser;
    bool listening;
    InstanceLock::State state;
    std::vector<std::string> said;  // each in takenBy()
  };
  const std::string spare = std::to_string(test::OtherUserSocket::kSpareUid);
  const Case cases[] = {
      {"another user's program listening", true, true, InstanceLock::State::TakenByOther,
       {"another user (uid " + spare, "listening there"}},
      {"another user's socket, bound but not listening", true, false, InstanceLock::State::TakenByOther,
       {"another user (uid " + spare + ")", "does not listen"}},
      {"a socket of this user, bound but not listening", false, false, InstanceLock::State::TakenByOther,
       {"this user", "does not listen"}},
      {"a listener of this user: another copy", false, true, InstanceLock::State::AnotherCopy, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.otherUser && !test::OtherUserSocket::unavailable().empty()) continue;
    test::TempDir dir;
    const std::string name = uniqueName(dir, "taken");
    std::optional<test::OtherUserSocket> other;
    int own = -1;
    if (c.otherUser) {
      other.emplace(name, c.listening);
      ASSERT_TRUE(other->ok());
    } else {
      own = bindName(name, c.listening);
    }
    auto holder = abstractSocketHolder(name);
    ASSERT_TRUE(holder.has_value()) << "the kernel's table names the socket";
    EXPECT_EQ(holder->listening, c.listening);
    if (holder->uid) {
      EXPECT_EQ(*holder->uid, c.otherUser ? test::OtherUserSocket::kSpareUid : ::geteuid());
    }

    auto lock = InstanceLock::tryAcquire(name);
    ASSERT_TRUE(lock) << lock.error().message;
    EXPECT_FALSE(lock->acquired());
    EXPECT_EQ(lock->state(), c.state);
    for (const auto& words : c.said) EXPECT_NE(lock->takenBy().find(words), std::string::npos) << lock->takenBy();
    if (own >= 0) ::close(own);
  }
  EXPECT_FALSE(abstractSocketHolder("gp-test:nobody-holds-this"));
}

// The folder's lock: one holder until it lets go, and only a plain file of
// ours is locked.
TEST(FileLockTest, OneHolderAndOnlyAFileOfOurs) {
  test::TempDir dir;
  const std::string path = dir.file("instance.lock");
  auto first = FileLock::tryAcquire(path);
  ASSERT_TRUE(first) << first.error().message;
  EXPECT_TRUE(first->acquired());
  EXPECT_EQ(files::stat(path)->mode, 0600u);
  auto second = FileLock::tryAcquire(path);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->acquired()) << "held, also from another open of the same process";
  { FileLock gone = std::move(*first); }
  auto third = FileLock::tryAcquire(path);
  ASSERT_TRUE(third && third->acquired());

  ASSERT_TRUE(files::writeAtomic(dir.file("target"), "mine").ok());
  ASSERT_EQ(::symlink(dir.file("target").c_str(), dir.file("link.lock").c_str()), 0);
  EXPECT_FALSE(FileLock::tryAcquire(dir.file("link.lock"))) << "a link is not followed";
  ASSERT_EQ(::mkfifo(dir.file("fifo.lock").c_str(), 0600), 0);
  EXPECT_FALSE(FileLock::tryAcquire(dir.file("fifo.lock"))) << "not a plain file";
  if (::geteuid() == 0) {
    ASSERT_TRUE(files::writeAtomic(dir.file("theirs.lock"), "").ok());
    ASSERT_EQ(::chown(dir.file("theirs.lock").c_str(), test::OtherUserSocket::kSpareUid, 0), 0);
    EXPECT_FALSE(FileLock::tryAcquire(dir.file("theirs.lock"))) << "another user's file";
  }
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

  // A peer of the test's own, connected to the listener.
  int connectPeer() {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket.c_str());
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
  }
  // Whether the listener hung up on `fd` without an answer: the end of the
  // stream, or a reset when it left bytes of ours unread.
  static bool hungUp(int fd) {
    char byte;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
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

TEST_F(InstanceChannelTest, TheWholeMessageIsBoundedHoweverItIsSplit) {
  auto listener = InstanceListener::listen(loop, socket, [&](const std::string& m) { received.push_back(m); });
  ASSERT_TRUE(listener);
  const std::size_t max = InstanceListener::kMaxMessage;
  struct Case {
    const char* what;
    std::vector<std::string> parts;  // each sent after the listener read the one before
    bool delivered;
  };
  const Case cases[] = {
      {"the longest line in one piece", {std::string(max, 'a') + "\n"}, true},
      {"the longest line in two pieces", {std::string(max - 6, 'b'), "bbbbbb\n"}, true},
      {"one byte too long in one piece", {std::string(max + 1, 'c') + "\n"}, false},
      {"one byte too long in two pieces", {std::string(max - 1, 'd'), "dd\n"}, false},
      {"twice the bound in two pieces", {std::string(200, 'e'), std::string(200, 'e') + "\n"}, false},
      {"a line feed past the bound", {std::string(max, 'f'), std::string(max, 'f'), "\n"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    received.clear();
    int peer = connectPeer();
    for (const std::string& part : c.parts) {
      (void)::send(peer, part.data(), part.size(), MSG_NOSIGNAL);
      loop.runFor(0.05);
    }
    if (c.delivered) {
      ASSERT_EQ(received.size(), 1u);
      EXPECT_EQ(received[0], c.parts.size() == 1 ? c.parts[0].substr(0, max) : c.parts[0] + "bbbbbb");
      char answer[4] = {};
      EXPECT_EQ(::recv(peer, answer, 3, MSG_DONTWAIT), 3);
      EXPECT_STREQ(answer, "ok\n");
    } else {
      EXPECT_TRUE(received.empty());
      EXPECT_TRUE(hungUp(peer)) << "dropped without an answer";
    }
    ::close(peer);
  }
}

TEST_F(InstanceChannelTest, ALaterStartGetsThroughPeersThatHoldEveryPlace) {
  auto listener = InstanceListener::listen(loop, socket, [&](const std::string& m) { received.push_back(m); });
  ASSERT_TRUE(listener);
  // Silent peers take every place the listener keeps, and more wait behind.
  std::vector<int> silent;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t i = 0; i < InstanceListener::kMaxPeers / 2 + 1; ++i) silent.push_back(connectPeer());
    loop.runFor(0.05);
  }
  auto sent = sendWhileRunning("reopen", 3);
  EXPECT_TRUE(sent) << (sent ? "" : sent.error().message);
  EXPECT_EQ(received, std::vector<std::string>{"reopen"});
  loop.runFor(InstanceListener::kPeerSeconds + 0.1);
  for (int fd : silent) {
    EXPECT_TRUE(hungUp(fd));
    ::close(fd);
  }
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
  // Within a second the silent peer is hung up on: a later start sends its
  // line as soon as it is connected.
  loop.runFor(1.0);
  EXPECT_TRUE(hungUp(silent));
  ::close(silent);
}

// A flood of peers that connect and say nothing, again and again, never
// keeps a later start out: a newcomer takes the place of the peer waiting
// longest, and is read at once. Turned away instead, the later start waited
// until a silent peer's time ran out.
TEST_F(InstanceChannelTest, ALaterStartIsNeverKeptWaitingBehindSilentPeers) {
  auto listener = InstanceListener::listen(loop, socket, [&](const std::string& m) { received.push_back(m); });
  ASSERT_TRUE(listener);
  std::vector<int> silent;
  for (std::size_t i = 0; i < InstanceListener::kMaxPeers; ++i) silent.push_back(connectPeer());
  loop.runFor(0.05);
  // Silent newcomers keep coming while the later start tries; it must get
  // through before any silent peer's time is up.
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    while (!stop) {
      int fd = connectPeer();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ::close(fd);
    }
  });
  auto sent = sendWhileRunning("reopen", InstanceListener::kPeerSeconds * 0.8);
  stop = true;
  flood.join();
  EXPECT_TRUE(sent) << (sent ? "" : sent.error().message);
  EXPECT_EQ(received, std::vector<std::string>{"reopen"});
  for (int fd : silent) ::close(fd);
}

// The lock's own socket carries the messages: no file anywhere, and the
// lock outlives the listener with its socket.
TEST_F(InstanceChannelTest, MessagesReachTheHolderOfALock) {
  const std::string name = uniqueName(dir, "lock");
  auto lock = InstanceLock::tryAcquire(name);
  ASSERT_TRUE(lock && lock->acquired());
  auto listener = InstanceListener::listen(loop, *lock, [&](const std::string& m) { received.push_back(m); });
  ASSERT_TRUE(listener) << listener.error().message;
  socket = abstractSocketAddress(name);
  EXPECT_TRUE(sendWhileRunning("hotkey next"));
  EXPECT_EQ(received, std::vector<std::string>{"hotkey next"});
  EXPECT_TRUE(files::listDir(dir.path())->empty());
  listener->reset();
  EXPECT_FALSE(InstanceLock::tryAcquire(name)->acquired()) << "still held";

  auto other = InstanceLock::tryAcquire(uniqueName(dir, "other"));
  auto notHeld = InstanceLock::tryAcquire(uniqueName(dir, "other"));
  ASSERT_TRUE(other && notHeld && !notHeld->acquired());
  EXPECT_FALSE(InstanceListener::listen(loop, *notHeld, {})) << "only the holder listens";
  // Nobody at a name: the sender gives up after its time.
  EXPECT_FALSE(sendToInstance(abstractSocketAddress(uniqueName(dir, "nobody")), "reopen", 0.2));
}

}  // namespace
}  // namespace gp
