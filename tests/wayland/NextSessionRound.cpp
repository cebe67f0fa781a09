/*
 * Presses the key as many times as there are sessions and follows each press through three stages:
 * the log names a target, that target's terminal becomes the active window, and a ring covers its
 * frame. The next press comes only after these waits, so a log entry can be matched to its press
 * by position.
 */
#include "tests/wayland/NextSessionRound.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/PollUntil.h"

namespace gp::wayland::test {

namespace {

const ReportedWindow* windowOf(const ReportedDesktop& desk, pid_t pid) {
  for (const auto& w : desk.windows)
    if (w.pid == pid) return &w;
  return nullptr;
}

}  // namespace

void visitEverySession(const ProgramOnDesktop& program, const SessionTerminals& terminals,
                       const std::map<std::string, pid_t>& terminalOf, const NextSessionRound& round) {
  std::set<std::string> visited;
  for (std::size_t press = 0; press < terminalOf.size(); ++press) {
    ASSERT_TRUE(round.press()) << "press " << press + 1 << " was refused";
    // The log keeps earlier jumps, so the first press waits for more than 0 targets, the second
    // for more than 1.
    ASSERT_TRUE(gp::test::pollUntil([&] { return program.jumpTargets().size() > press; }, 10))
        << "press " << press + 1 << " went to no session\n" << program.log();
    const std::string target = program.jumpTargets()[press];
    ASSERT_TRUE(terminalOf.contains(target)) << target;
    visited.insert(target);
    const pid_t terminal = terminalOf.at(target);
    ASSERT_TRUE(round.pumpUntil([&] {
      const ReportedDesktop seen = round.desktop();
      const ReportedWindow* a = seen.activeWindow();
      return a && a->pid == terminal;
    }, 10)) << "the terminal of " << target << " was not raised\n" << program.log();
    const ReportedDesktop seen = round.desktop();
    // The pointer leads into `seen`, which therefore has to outlive it.
    const ReportedWindow* raised = windowOf(seen, terminal);
    ASSERT_NE(raised, nullptr) << "the terminal of " << target << " is no longer listed";
    const ScreenRect frame = raised->frame;
    EXPECT_TRUE(gp::test::pollUntil([&] { return round.ringAround(frame); }, 10))
        << "no ring around the terminal of " << target << (round.ringSeen ? ": " + round.ringSeen() : "") << "\n"
        << program.log();
    if (round.also) round.also(target);
    if (target == "in-tmux") {
      EXPECT_TRUE(gp::test::pollUntil([&] { return terminals.selectedPane() == terminals.sessionPane(); }, 5))
          << "the session's tmux pane was not selected\n" << program.log();
    }
  }
  // With three sessions, the targets a, b, a leave a set of two and fail here.
  EXPECT_EQ(visited.size(), terminalOf.size()) << "a session was visited twice, another never";
}

}  // namespace gp::wayland::test
