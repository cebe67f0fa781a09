#pragma once
// The application shell built over an application for the benchmarks: the
// settings in memory, the widget kit's context, the list model with a number
// of published sessions (and a quota snapshot), accessibility from an empty
// simulated desktop, and actions that do nothing. No data folder: nothing is
// logged or read from disk.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/shell/AppShell.h"
#include "app/widgets/AppIcon.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/AllocatorTuning.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/simulated/SimulatedAccessibility.h"
#include "platform/ui/Application.h"
#include "tests/support/NoShellActions.h"

namespace gp::bench {

inline std::vector<SessionRow> sessionRows(int count) {
  const char* statuses[] = {"needs", "working", "paused", "done", "idle"};
  std::vector<SessionRow> rows;
  for (int i = 0; i < count; ++i) {
    SessionRow r;
    r.status = gp::statusOrIdle(statuses[i % 5]);
    r.folder = "project-" + std::to_string(i % 4);
    r.cwd = "/home/me/src/" + r.folder;
    r.tty = "pts" + std::to_string(i);
    r.shellPid = 1000 + i;
    r.seq = i;
    r.title = "Session " + std::to_string(i);
    rows.push_back(r);
  }
  return rows;
}

using NoActions = test::NoShellActions;

struct BenchShell {
  BenchShell(Application& app, MainLoop& loop, const WallClock& wall, int sessions)
      : center(loop), ctx(settings, wall, app), model(settings, wall), accessibility(desktop, loop),
        rows(sessionRows(sessions)) {
    app.setApplicationIconImage(appIconImage());
    WindowRouting::Core core;
    core.rows = [this] { return rows; };
    core.usage = [this] { return usage; };
    core.windowWillShow = [] {};
    shell = std::make_unique<AppShell>(
        AppShell::Parts{app, ctx, wall, model, accessibility, actions, "", core, {}, Calendar("UTC0")});
    shell->install();
    model.update(rows);
    shell->published(rows);
  }
  ~BenchShell() { shell.reset(); }

  MemoryDefaults defaults;
  NotificationCenter center;
  AppSettings settings{defaults, center, "", [] { return std::vector<std::string>{"en-US"}; }};
  AppSettings::ScopedShared shared{settings};
  WidgetContext ctx;
  ListModel model;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  SimulatedAccessibility accessibility;
  NoActions actions;
  std::vector<SessionRow> rows;
  std::optional<UsageSnapshot> usage = UsageSnapshot{35, 1.9e9, 62, 1.9e9, std::nullopt, std::nullopt, 1.8e9};
  std::unique_ptr<AppShell> shell;
};

// A benchmark program's main, with frame-sized buffers kept in the heap as
// the program keeps them.
inline int runKeepingFrameBuffers(int argc, char** argv) {
  keepFrameBuffersInHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace gp::bench
