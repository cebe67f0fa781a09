#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "platform/foundation/RecordingSystemLog.h"
#include "platform/foundation/SyslogSystemLog.h"
#include "platform/foundation/Text.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

TEST(SystemLogTest, LinesCarryTheirArea) {
  RecordingSystemLog log;
  SystemLog& sink = log;  // callers see only the interface
  sink.log("GP jump:", "pool EMPTY");
  sink.log("GP recent:", "open /tmp/x in the editor");
  sink.log("", "GP refresh() fired");
  sink.log("GP-DBG", "");
  sink.log("GP jump: verify GAVE UP");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"GP jump: pool EMPTY",
                                                   "GP recent: open /tmp/x in the editor",
                                                   "GP refresh() fired", "GP-DBG",
                                                   "GP jump: verify GAVE UP"}));
  EXPECT_EQ(log.linesIn("GP jump:"),
            (std::vector<std::string>{"GP jump: pool EMPTY", "GP jump: verify GAVE UP"}));
  EXPECT_TRUE(log.contains("editor"));
  EXPECT_FALSE(log.contains("absent"));
  log.clear();
  EXPECT_TRUE(log.lines().empty());
}

// A stand-in for the log daemon: a datagram socket bound at a path.
class LogDaemon {
 public:
  explicit LogDaemon(std::string path) : path_(std::move(path)) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path_.data(), path_.size());
    ::unlink(path_.c_str());
    EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
  }
  ~LogDaemon() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  // The records received so far.
  std::vector<std::string> records() {
    std::vector<std::string> out;
    char buf[16384];
    for (ssize_t n; (n = ::recv(fd_, buf, sizeof buf, 0)) > 0;) out.emplace_back(buf, static_cast<std::size_t>(n));
    return out;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

// Standard error as a pipe the test reads.
class ErrorPipe {
 public:
  ErrorPipe() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  ~ErrorPipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  int fd() const { return fds_[1]; }
  std::string text() {
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    return out;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(SystemLogTest, LinesGoToTheLogDaemonAndStandardError) {
  test::TempDir dir;
  LogDaemon daemon(dir / "log");
  ErrorPipe err;
  SyslogSystemLog log({true, dir / "log", "glimmerpod", err.fd()});
  ASSERT_TRUE(log.connected());
  // Outside text with format directives must come out as it stands.
  log.log("GP jump:", "title %s%n%d 100%");
  log.log("GP space:", "second");
  EXPECT_EQ(err.text(), "GP jump: title %s%n%d 100%\nGP space: second\n");
  auto records = daemon.records();
  ASSERT_EQ(records.size(), 2u);
  const std::string tail = " glimmerpod[" + std::to_string(::getpid()) + "]: GP jump: title %s%n%d 100%";
  EXPECT_EQ(records[0].rfind("<13>", 0), 0u) << records[0];
  EXPECT_TRUE(records[0].ends_with(tail)) << records[0];

  SyslogSystemLog quiet({false, dir / "log", "glimmerpod", err.fd()});
  quiet.log("GP jump:", "only to the daemon");
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(daemon.records().size(), 1u);
}

TEST(SystemLogTest, WithoutADaemonLinesGoToStandardErrorWithoutReconnecting) {
  test::TempDir dir;
  ErrorPipe err;
  SyslogSystemLog log({false, dir / "log", "glimmerpod", err.fd()});
  EXPECT_FALSE(log.connected());
  log.log("GP app:", "one");
  // A daemon that comes up now is not looked for at every line.
  LogDaemon daemon(dir / "log");
  log.log("GP app:", "two");
  EXPECT_FALSE(log.connected());
  EXPECT_EQ(err.text(), "GP app: one\nGP app: two\n");
  EXPECT_TRUE(daemon.records().empty());

  // Once the retry time has passed, the next line connects.
  SyslogSystemLog soon({false, dir / "log", "glimmerpod", err.fd(), std::chrono::seconds(0)});
  ASSERT_TRUE(soon.connected());
  EXPECT_EQ(daemon.records().size(), 0u);
}

TEST(SystemLogTest, ARestartedDaemonIsConnectedToAgainOnce) {
  test::TempDir dir;
  ErrorPipe err;
  auto daemon = std::make_unique<LogDaemon>(dir / "log");
  SyslogSystemLog log({false, dir / "log", "glimmerpod", err.fd()});
  log.log("GP app:", "before");
  EXPECT_EQ(daemon->records().size(), 1u);
  daemon.reset();
  daemon = std::make_unique<LogDaemon>(dir / "log");  // a new socket under the same name
  log.log("GP app:", "after");
  EXPECT_EQ(daemon->records().size(), 1u);
  EXPECT_EQ(err.text(), "");
  daemon.reset();
  log.log("GP app:", "gone");
  EXPECT_EQ(err.text(), "GP app: gone\n");
  EXPECT_FALSE(log.connected());
}

// Outside text in a line (a folder, a window title) is shown, never obeyed:
// each line written is one printable line of valid UTF-8.
TEST(SystemLogTest, OutsideTextCannotBreakOrForgeALine) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string text;
    std::string logged;
  } cases[] = {
      {"plain text", "proj #01 (pts3) working", "GP session: proj #01 (pts3) working"},
      {"a forged line", "+ x\nGP session: + forged #99 (pts999) needs",
       R"(GP session: + x\nGP session: + forged #99 (pts999) needs)"},
      {"line ends", "a\nb\rc\r\nd", R"(GP session: a\nb\rc\r\nd)"},
      {"NUL, tab, ESC, DEL", "a\0b\tc\x1b[2Jd\x7f"s, R"(GP session: a\x00b\tc\x1B[2Jd\x7F)"},
      {"a backslash", R"(C:\dir\n)", R"(GP session: C:\\dir\\n)"},
      {"C1 and Unicode line ends", "a\u0085b\u2028c\u2029d\xc2\x9b",
       R"(GP session: a\u0085b\u2028c\u2029d\u009B)"},
      {"invalid UTF-8", "a\xff\xc3(b\xe2\x82", "GP session: a\uFFFD\uFFFD(b\uFFFD"},
      {"other scripts and emoji", "caf\u00e9 \u6587\u4ef6 \U0001F600", "GP session: caf\u00e9 \u6587\u4ef6 \U0001F600"},
  };
  RecordingSystemLog log;
  for (const Case& c : cases) {
    log.clear();
    log.log("GP session:", c.text);
    log.log("GP session: " + c.text);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{c.logged, c.logged})) << c.what;
  }

  // Through the real writer: one line on standard error, one record at the daemon.
  test::TempDir dir;
  LogDaemon daemon(dir / "log");
  ErrorPipe err;
  SyslogSystemLog real({true, dir / "log", "glimmerpod", err.fd()});
  real.log("GP session:", "+ x\nGP session: + forged #99 (pts999) needs");
  EXPECT_EQ(err.text(), "GP session: + x\\nGP session: + forged #99 (pts999) needs\n");
  ASSERT_EQ(daemon.records().size(), 1u);

  // A line cut to fit one record is not cut inside a character.
  real.log("GP jump:", std::string(8183, 'a') + "\u00e9\u00e9");  // the line's 8193rd byte is in the first é
  const auto records = daemon.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].ends_with("aaa")) << records[0].substr(records[0].size() - 8);
  EXPECT_TRUE(text::isValidUtf8(records[0]));
}

}  // namespace
}  // namespace gp
