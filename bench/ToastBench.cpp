// Attention's costs on the main thread: a toast's whole life (built, laid
// out, slid in, slid out and released), drawing a toast window, and the
// status transitions of one publish over 200 sessions of which 20 change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/attention/CheckingFlow.h"
#include "app/attention/RingFlashes.h"
#include "app/attention/SessionJumper.h"
#include "app/attention/StatusTransitions.h"
#include "app/attention/ToastManager.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CheckingMarks.h"
#include "bench/WidgetDesk.h"
#include "platform/ui/Presenter.h"
#include "tests/core/CoreFakes.h"
#include "tests/core/ServiceFakes.h"

namespace gp {
namespace {

// Each benchmark builds its own Stage, so no toast carries over from one to the next. The base is
// constructed first, which is why the manager can be given its app and ctx here. The lambda
// answers 0 for every pid.
struct Stage : bench::WidgetDesk {
  ToastManager toasts{{app, ctx, {}, [](pid_t) { return 0; }, nullptr}};
};

ToastRequest request(SessionStatus status, int n) {
  return {"glimmerpod", "Fix the toast timer", BadgeMode::of(BadgeMode::Kind::vscode), status,
          "tty:pts1:/w/p#" + std::to_string(n)};
}

void BM_ToastLife(benchmark::State& state) {
  Stage s;
  // Counts up so that every round shows a toast under a fresh id, such as "tty:pts1:/w/p#1" and
  // then "#2". With a repeated id, a round could meet the toast of an earlier one.
  int n = 0;
  for (auto _ : state) {
    s.toasts.show(request(SessionStatus::done, ++n), {});
    s.loop.advance(0.35);
    // This must spell the id exactly as request() builds it. The loop is then advanced once more,
    // so the toast's way out is timed as well as its way in.
    s.toasts.forceDismiss("tty:pts1:/w/p#" + std::to_string(n));
    s.loop.advance(0.3);
  }
}
BENCHMARK(BM_ToastLife)->Unit(benchmark::kMillisecond);

void BM_ToastFrame(benchmark::State& state) {
  Stage s;
  Presenter presenter(s.app);
  s.toasts.show(request(SessionStatus::needs, 1), {});
  // Showing the toast and letting it settle happens before the timed loop, so only drawing is
  // measured. The panel belongs to the toast: the reference below holds only while nothing
  // dismisses it, and the loop isn't advanced again.
  s.loop.advance(1);
  Panel& panel = *s.toasts.toasts().front()->panel;
  for (auto _ : state) benchmark::DoNotOptimize(presenter.renderWindow(panel, std::nullopt, 2.0));
}
BENCHMARK(BM_ToastFrame)->Unit(benchmark::kMillisecond);

// Empty receivers, here and in the two classes below, keep the cost of building toasts, flashing
// rings and focusing windows out of the transition figures.
class NoToasts final : public AttentionToasts {
 public:
  void show(const ToastRequest&, std::function<void()>) override {}
  void check(const std::string&) override {}
  void uncheck(const std::string&) override {}
  void resolve(const std::string&) override {}
  void forceDismiss(const std::string&) override {}
  void dismissForShell(std::int32_t) override {}
  void retain() override {}
};
class NoRing final : public RingFlashes {
 public:
  void dismissIfTarget(std::int32_t) override {}
  void flashInterrupted(const PaneRing&) override {}
  void flashFocused(const PaneRing&) override {}
};
class NoJumps final : public SessionJumper {
 public:
  void focus(const SessionRow&, const std::string&) override {}
  // A constant answer, so no lookup of the front window enters the timing.
  bool frontmostIsSession(const SessionRow&) override { return true; }
};
void BM_TransitionsOfAPublish(benchmark::State& state) {
  Stage s;
  // The collaborators are declared before the two objects that are handed them. Locals are
  // destroyed in reverse order, so they outlive both.
  NoToasts toasts;
  NoRing ring;
  NoJumps jumps;
  test::FakeSessions sessions;
  test::CountingRequests requests;
  Acknowledgements acked;
  CheckingMarks marks;
  test::FakeWorkspace workspace;
  CheckingFlow checking{{sessions, requests, acked, marks, toasts, "/nonexistent-glimmerpod-bench"}};
  StatusTransitions transitions{{toasts, ring, jumps, checking, workspace, s.settings}};
  const SessionStatus cycle[] = {SessionStatus::working, SessionStatus::needs, SessionStatus::working,
                                 SessionStatus::done, SessionStatus::paused};
  std::vector<SessionRow> rows(200);
  for (int i = 0; i < 200; ++i) {
    // Four neighbouring rows share a folder: rows 0 to 3 get project-0 and rows 196 to 199 get
    // project-49. The tty and shell pid stay unique to each row.
    rows[i].cwd = "/work/project-" + std::to_string(i / 4);
    rows[i].tty = "pts" + std::to_string(i);
    rows[i].shellPid = 1000 + i;
    rows[i].status = cycle[i % 5];
  }
  int round = 0;
  for (auto _ : state) {
    for (int i = round % 10; i < 200; i += 10) rows[i].status = cycle[(i + round) % 5];  // 20 change
    transitions.notify(rows);
    ++round;
  }
}
BENCHMARK(BM_TransitionsOfAPublish)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gp

BENCHMARK_MAIN();
