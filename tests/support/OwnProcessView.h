#pragma once
// The test process in a process view of its own: a fresh PID namespace and
// mount namespace with its own /proc, so that the built program it starts
// sees only the processes the test made (its sessions, terminals, servers),
// never a `claude` running elsewhere on the machine. Entered before any test
// runs (OwnProcessViewMain.cpp): the namespace's first process only reaps
// orphans, the tests run in its child, and what a test left running in the
// view ends with it. Needs root; elsewhere the tests run as before and those that
// count sessions skip.
#include <string>

namespace gp::test {

// Called from main() before anything else. Returns in the process that runs
// the tests (inside the view when it could be made); the other processes
// exit with the tests' status.
void enterOwnProcessView();

// Ends every process in the view but the reaper and the tests' own, as a
// view of its own per test would: a suite's tests share one view, and what a
// test started must not outlive it into the next (OwnProcessViewMain.cpp
// calls it after each test). Does nothing outside a view.
void endEverythingElseInTheView();

// True when the tests run inside their own view.
bool inOwnProcessView();
// Why they do not, for a skip message; empty inside.
const std::string& ownProcessViewProblem();

}  // namespace gp::test

// For a test that counts the sessions the program sees.
#define GP_REQUIRE_OWN_PROCESS_VIEW()                                                              \
  do {                                                                                             \
    if (!::gp::test::inOwnProcessView())                                                           \
      GTEST_SKIP() << "needs a process view of its own, so that other sessions on this machine do " \
                      "not count: "                                                               \
                   << ::gp::test::ownProcessViewProblem();                                         \
  } while (0)
