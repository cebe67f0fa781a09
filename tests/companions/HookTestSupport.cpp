/*
 * Reads and writes test files, loads fixtures and runs a program in the process tree a hook lives
 * in. runAsHook puts the payload in a file and forks a session process, which may own a terminal;
 * that process forks a detached shell, and the shell runs the program. The exit code travels back
 * up through both waits, and the output file is read only after the session has ended.
 */
#include "HookTestSupport.h"
#include "tests/support/CStrings.h"

#include <dirent.h>
#include <optional>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gp::hooktest {

void writeFile(const std::string& path, const std::string& content) {
  // Each slash ends one parent, so "/a/b/c" creates "/a" and then "/a/b". Starting at 1 skips the
  // leading slash. The result of mkdir is ignored because a parent often exists already.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
  }
  // The stream is a temporary, so it is flushed and closed before the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool exists(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> listDir(const std::string& path) {
  std::vector<std::string> out;
  DIR* d = ::opendir(path.c_str());
  if (d == nullptr) return out;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") out.push_back(name);
  }
  ::closedir(d);
  // readdir promises no order, and the tests compare with fixed lists.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Empty lines are left out: "a\n\nb" gives "a" and "b". A last line without a line feed is
    // kept.
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string fixturePayload(const std::string& event) {
  std::string text = readFile(std::string(GP_FIXTURES_DIR) + "/claude-code/hook-payloads/" + event + ".json");
  // readFile returns the same empty text for a missing file and an empty one, so both are refused
  // here.
  if (text.empty()) throw std::runtime_error("missing fixture " + event);
  return text;
}

std::string fixtureTranscript() {
  return readFile(std::string(GP_FIXTURES_DIR) + "/claude-code/transcript-sample.jsonl");
}

std::string agentFixture(const std::string& name) {
  std::string text = readFile(std::string(GP_FIXTURES_DIR) + "/claude-code/background-agent/" + name);
  if (text.empty()) throw std::runtime_error("missing fixture " + name);
  return text;
}

TranscriptAtStop fixtureTranscriptAtStop() {
  std::string full = fixtureTranscript();
  std::size_t reply = full.find("\"stop_reason\":\"end_turn\"");
  if (reply == std::string::npos) throw std::runtime_error("the fixture transcript has no final reply");
  // Backs up to the start of the line that holds the reply. If it is the first line, rfind gives
  // npos, and adding 1 wraps to 0.
  std::size_t cut = full.rfind('\n', reply) + 1;
  return {full.substr(0, cut), full.substr(cut)};
}

void appendFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::app) << content;
}

std::string hookBinary() { return std::string(GP_BINARY_DIR) + "/bin/glimmerpod-hook"; }

PseudoTerminal::PseudoTerminal() {
  // O_NOCTTY keeps the test process from acquiring this terminal, and O_CLOEXEC keeps the master
  // side out of the programs it starts.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
  path_ = ::ptsname(master_);
}

PseudoTerminal::~PseudoTerminal() {
  if (master_ >= 0) ::close(master_);
}

std::string PseudoTerminal::name() const { return "pts" + path_.substr(std::string("/dev/pts/").size()); }

HookRun runAsHook(const HookLaunch& launch, std::string* terminalName) {
  TempDir io;
  std::string payloadFile = io / "payload.json";
  std::string outFile = io / "out.txt";
  writeFile(payloadFile, launch.payload);

  // sh -c runs the program with the payload, as a hook command runs.
  // The trailing exit keeps the shell as a process between the two.
  std::vector<std::string> argv = {"sh", "-c", "\"$0\" \"$@\" < \"$PAYLOAD\" > \"$OUT\" 2>&1; exit $?", launch.program};
  // sh -c takes the word after the script as $0, so the program fills that place and these
  // arguments become "$@".
  argv.insert(argv.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> env = launch.env;
  env.push_back("PAYLOAD=" + payloadFile);
  env.push_back("OUT=" + outFile);
  // Built before the fork, since the child may not allocate memory. argv and env must stay
  // unchanged from here on.
  std::vector<char*> argvp = gp::test::cStrings(argv);
  std::vector<char*> envp = gp::test::cStrings(env);

  // Declared at this level so that the master side stays open until the session has been waited
  // for; closing it would hang up the terminal.
  std::optional<PseudoTerminal> ownTerminal;
  std::string slave;
  if (launch.onTerminal) {
    if (launch.terminal.empty()) ownTerminal.emplace();
    slave = launch.terminal.empty() ? ownTerminal->path() : launch.terminal;
  }
  if (terminalName != nullptr) {
    *terminalName = slave.empty() ? std::string() : "pts" + slave.substr(std::string("/dev/pts/").size());
  }

  // setsid fails for the leader of a process group, and a freshly forked child is never one.
  pid_t session = ::fork();
  if (session < 0) throw std::runtime_error("fork failed");
  if (session == 0) {
    // The session process: only async-signal-safe calls from here on.
    ::setsid();
    if (!slave.empty()) {
      int tty = ::open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
      // The codes 120 to 122 tell a failure of this setup from the program's own result.
      if (tty < 0) ::_exit(120);
      ::dup2(tty, 0);
      ::dup2(tty, 1);
      ::dup2(tty, 2);
      // When open returned 0, 1 or 2, closing it would take away a stream that was just set up.
      if (tty > 2) ::close(tty);
    }
    // A second process is needed because the shell has to leave the session while its parent keeps
    // the terminal.
    pid_t shell = ::fork();
    if (shell < 0) ::_exit(121);
    if (shell == 0) {
      ::setsid();  // hooks run detached from the session's terminal
      ::execve("/bin/sh", argvp.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait before the shell has ended, so it is repeated.
    while (::waitpid(shell, &status, 0) < 0 && errno == EINTR) {
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 122);
  }
  int status = 0;
  while (::waitpid(session, &status, 0) < 0 && errno == EINTR) {
  }
  HookRun run;
  // -1 means that the session process itself was killed by a signal; a killed shell shows up as
  // 122.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = readFile(outFile);
  return run;
}

}  // namespace gp::hooktest
