/*
 * Renders the main window to a PNG from files written into a temporary directory. The clock is set
 * to a fixed time and the history and event log are written before the objects that use them are
 * built; the controller then gets its rows and usage, shows the chosen tab and is captured. The
 * directory is removed at the end, after the controller is gone. The caller's Application and
 * scheduler keep the appearance, button layout and time set here.
 */
#pragma once
// The main window drawn on one of its tabs over made-up data: the sessions
// of tools/SampleSessions.h, a project history with a pinned folder, open
// folders, one named in Chinese, a seeded one and an old one, and for the Stats tab a week of
// generated usage; the Settings tab at its defaults. In either theme and
// language, light or dark.
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/shell/MainWindowController.h"
#include "app/statswindow/StatsPane.h"
#include "app/usage/EventsLog.h"
#include "app/widgets/WidgetContext.h"
#include "bench/UsageLogGenerator.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Presenter.h"
#include "tools/SampleSessions.h"

namespace gp::mainscene {

// The history, usage log, sessions and reset time are all placed relative to this moment, so the
// ages shown don't depend on the real clock.
constexpr double kNow = 1'773'243'000;  // 2026-03-11 15:30 UTC

struct Options {
  MainTab tab = MainTab::sessions;
  bool dark = false;
  std::string theme;  // empty: the default theme
  bool zh = false;
  // Six stops short of the desktop-app row of sample::sessions, which appears from seven on.
  int sessions = 6;
  bool emptyHistory = false;
  std::string buttons;  // the desktop's decoration layout; empty: the standard one
};

// Entries are deliberately out of time order, from 40 seconds to 90 days old, plus one with
// lastSeen 0. The raw strings keep the backslashes, so the slashes reach the file as JSON escapes.
inline void writeHistory(const std::string& dir) {
  // kNow is a double, so to_string writes six decimals: three days back comes out as
  // 1772983800.000000.
  const std::string text = R"([{"lastSeen":)" + std::to_string(kNow - 3 * 86'400) +
                           R"(,"path":"\/home\/ada\/code\/glimmerpod","pinned":true},)"
                           R"({"lastSeen":)" + std::to_string(kNow - 40) +
                           R"(,"path":"\/home\/ada\/code\/website"},)"
                           R"({"lastSeen":)" + std::to_string(kNow - 5 * 3'600) +
                           R"(,"path":"\/home\/ada\/code\/ml-pipeline"},)"
                           R"({"lastSeen":)" + std::to_string(kNow - 12 * 60) +
                           R"(,"path":"\/home\/ada\/code\/mobile-app"},)"
                           R"({"lastSeen":)" + std::to_string(kNow - 2 * 86'400) +
                           R"(,"path":"\/home\/ada\/文档\/周报"},)"
                           R"({"lastSeen":)" + std::to_string(kNow - 90 * 86'400) +
                           R"(,"path":"\/srv\/archive\/old-prototype-with-a-long-name"},)"
                           R"({"lastSeen":0,"path":"\/home\/ada\/notes"}])";
  (void)files::writeAtomic(dir + "/projects.json", text);
}

// Starts seven days before kNow and adds tasks until the last timestamp is within 20 minutes of
// it. The test runs before each task, so the final one may land past that mark.
inline void writeLog(const std::string& path) {
  std::string out;
  usagebench::LogGenerator gen(static_cast<std::int64_t>(kNow) - 7 * 86'400);
  while (gen.lastTs() < static_cast<std::int64_t>(kNow) - 1200) gen.task(out);
  (void)files::writeAtomic(path, out);
}

inline int render(Application& app, ManualScheduler& loop, const Options& o, const std::string& out) {
  // mkdtemp fills in the X's in place, so this has to be a writable array and not a literal.
  char dirTemplate[] = "/tmp/gp-main-scene-XXXXXX";
  const char* made = ::mkdtemp(dirTemplate);
  if (!made) return 1;
  const std::string dir = made;
  if (!o.emptyHistory) writeHistory(dir);
  writeLog(dir + "/events.jsonl");
  loop.setWallTime(kNow);

  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, dir, [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared shared(settings);
  settings.setLanguage(o.zh ? prefs::Language::zh : prefs::Language::en);
  if (!o.theme.empty()) settings.applyTheme(o.theme);
  app.setAppearance(o.dark ? Appearance::Dark : Appearance::Light);
  if (!o.buttons.empty()) app.setWindowButtonLayout(WindowButtonLayout::fromDecorationLayout(o.buttons));
  WidgetContext ctx(settings, loop.wallClock(), app);
  ListModel model(settings, loop.wallClock());
  // The second path names a file that render() doesn't create, inside the temporary directory, so
  // no real one from the user's home is read.
  ProjectHistory history(dir, dir + "/no-claude.json", loop.wallClock());
  EventsLog log;

  MainWindowPanes panes;
  // The factories capture locals by reference, so the panes they build must not outlive this
  // function. UTC0 keeps day boundaries the same on every machine.
  panes.stats = [&](const PaneLinks&) {
    return std::make_shared<StatsPane>(ctx, log, dir + "/events.jsonl", Calendar("UTC0"));
  };
  SettingsDeepLink deepLink;
  panes.settings = [&](const PaneLinks&) {
    auto pane = std::make_shared<SettingsPane>(ctx, SettingsPaneServices{app, deepLink});
    for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, defaultCombo(action));
    return pane;
  };
  // Declared outside the block so the result survives it; the block ends the controller's life
  // before the directory is deleted.
  int status = 0;
  {
    MainWindowController main({ctx, app, model, history, panes, Calendar("UTC0"), "/home/ada"});
    std::vector<SessionRow> rows = sample::sessions(o.sessions, loop.wallNow());
    // rfind from position 0 tests for the prefix. It catches the desktop-app row, whose cwd
    // "Claude App" becomes "/home/ada/code/Claude App".
    for (SessionRow& row : rows)
      if (row.cwd.rfind("/home/ada/code/", 0) != 0) row.cwd = "/home/ada/code/" + row.folder;
    UsageSnapshot usage;
    usage.sessionPct = 35;
    usage.weekPct = 62;
    usage.weekResetsAt = kNow + 2.5 * 86'400;
    main.reload(rows, usage);
    main.showTab(o.tab);
    main.showWindow();
    loop.runUntilIdle();
    main.reload(rows, usage);  // fitted now that it shows
    main.showTab(o.tab);
    loop.runUntilIdle();
    Presenter presenter(app);
    if (auto written = presenter.writeWindowPng(*main.window(), out); !written) {
      std::fprintf(stderr, "render-scene: %s\n", written.error().message.c_str());
      status = 1;
    } else {
      const Size s = main.window()->frame().size;
      std::printf("%s: main window %g x %g\n", out.c_str(), s.width, s.height);
    }
  }
  (void)files::removeTree(dir);
  return status;
}

}  // namespace gp::mainscene
