#pragma once
// The main window of a benchmark's shell, shown on one tab with the shell's
// rows: the first `working` rows working, the rest idle, every title as long
// as a user's task. Its project history lives in a folder of its own, gone
// with it. After construction the window has drawn its first frames and its
// row animations are under way.
#include <stdlib.h>

#include <string>
#include <utility>

#include "app/shell/MainWindowController.h"
#include "app/shell/ProjectHistory.h"
#include "bench/ShellBenchSupport.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/RunLoop.h"

namespace gp::bench {

// A folder of its own under /tmp, removed with everything in it when it goes.
struct TempFolder {
  TempFolder() {
    char made[] = "/tmp/gp-bench-main-XXXXXX";
    if (::mkdtemp(made)) path = made;
  }
  ~TempFolder() {
    if (!path.empty()) (void)files::removeTree(path);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string path;
};

// The shell's first `working` rows at work, the rest idle (with `watched`,
// the next one needing its user and the one after it watching), every title
// as long as a user's task, published to the shell and the window.
inline void showWorkingRows(BenchShell& shell, MainWindowController& main, int working, bool watched = false) {
  for (size_t i = 0; i < shell.rows.size(); ++i) {
    SessionRow& r = shell.rows[i];
    const int at = static_cast<int>(i);
    const char* word = at < working                          ? "working"
                       : watched && at == working             ? "needs"
                       : watched && at == working + 1         ? "checking"
                                                              : "idle";
    r.status = statusOrIdle(word);
    r.title = "Refactor the parser of the configuration files and keep every comment in place, " + r.title;
  }
  shell.model.update(shell.rows);
  shell.shell->published(shell.rows);
  main.reload(shell.rows, shell.usage);
}

struct ShownMainWindow {
  ShownMainWindow(BenchShell& shell, Application& app, RunLoop& loop, const WallClock& wall, int working, MainTab tab,
                  MainWindowPanes panes = {})
      : history(dir.path, dir.path + "/none.json", wall),
        main(MainWindowController::Parts{shell.ctx, app, shell.model, history, std::move(panes), Calendar("UTC0"),
                                         "/home/me"}) {
    showWorkingRows(shell, main, working);
    main.showTab(tab);
    main.showWindow();
    loop.runFor(2);
  }
  TempFolder dir;  // goes last
  ProjectHistory history;
  MainWindowController main;
};

}  // namespace gp::bench
