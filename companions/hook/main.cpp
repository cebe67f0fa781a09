// The status hook: Claude Code runs it on every wired hook event with a status
// word as its argument and the event's JSON on standard input. It always
// exits with success and prints nothing (its output would reach the session),
// except one line when it refuses the data folder.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string>

#include "companions/hook/AlertSound.h"
#include "companions/hook/EventLine.h"
#include "companions/hook/HookFileStore.h"
#include "companions/hook/HookRunner.h"
#include "companions/hook/TerminalFinder.h"
#include "platform/foundation/HookFileNames.h"

namespace {

constexpr std::size_t kPayloadCap = 1024 * 1024;
constexpr std::size_t kDrainCap = 64 * 1024 * 1024;

// The event's JSON, or nothing when there is none or more than the cap. The
// rest of an oversized payload is read and dropped so the writer is not cut off.
std::string readPayload() {
  if (::isatty(0)) return {};
  std::string data;
  // A page of stack: an event is a few hundred bytes, and every page a short
  // process touches first costs it a fault.
  char buf[4096];
  std::size_t total = 0;
  for (;;) {
    ssize_t n = ::read(0, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {};
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
    if (total <= kPayloadCap) data.append(buf, static_cast<std::size_t>(n));
    if (total > kDrainCap) break;
  }
  return total <= kPayloadCap ? data : std::string();
}

std::string ownCwd() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace gp::hook;
  try {
    // The usage probe runs its own session only to read a report: it is no task.
    if (std::getenv("GLIMMERPOD_USAGE_PROBE") != nullptr) return 0;
    std::string status = argc > 1 ? argv[1] : "";
    if (!HookRunner::isStatusWord(status)) return 0;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return 0;
    std::signal(SIGPIPE, SIG_IGN);

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    HookInput input;
    input.status = status;
    input.payload = readPayload();
    input.terminal = TerminalFinder().terminalOf(::getpid());
    input.ownCwd = ownCwd();
    input.now = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    input.date = localDate(now.tv_sec);

    HookFileStore store(std::string(home) + "/" + std::string(gp::hookfiles::kDataDir));
    SystemSoundPlayer sounds(store);
    HookRunner(std::move(input), store, sounds).run();
  } catch (...) {
    // Out of memory or the like: the session must go on regardless.
  }
  return 0;
}
