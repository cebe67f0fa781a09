#pragma once
// The session list drawn in a plain window as wide as the popover, over
// made-up sessions: grouped by project (one group folded, one pinned, one
// session's agents listed) or by status, in either theme, light or dark.
// The list alone, at any length, without the popover around it.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/core/model/ListModel.h"
#include "app/settings/AppSettings.h"
#include "app/settings/Theme.h"
#include "app/shell/SessionListView.h"
#include "app/widgets/Surfaces.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"
#include "tools/SampleSessions.h"

namespace gp::listscene {

struct Options {
  int sessions = 8;
  bool byStatus = false;
  bool dark = false;
  bool steps = false;  // the step line switched on
  std::string theme;   // empty: the default theme
  double height = 0;   // 0: the content's height, at most the popover's list cap
};

inline int render(Application& app, ManualScheduler& loop, const Options& o, const std::string& out) {
  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, "/nonexistent-glimmerpod-scene",
                       [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared shared(settings);
  if (!o.theme.empty()) settings.applyTheme(o.theme);
  if (o.byStatus) settings.setSortMode(AppSettings::SortMode::status);
  if (o.steps) settings.setShowStepLabel(true);
  WidgetContext ctx(settings, loop.wallClock(), app);
  ListModel model(settings, loop.wallClock());

  const std::vector<SessionRow> rows = sample::sessions(o.sessions, loop.wallNow());
  model.update(rows);
  if (!o.byStatus && o.sessions >= 8) {
    model.togglePin("/home/ada/code/website");
    model.toggleCollapse("/home/ada/code/ml-pipeline");
  }
  if (o.sessions >= 2) model.toggleAgentExpanded(rows[1].tty);

  const double width = settings.popoverWidth();
  auto list = std::make_shared<SessionListView>(ctx, model);
  list->reload(rows);
  const double height = o.height > 0 ? o.height
                                     : std::clamp(list->contentHeight() + SessionListView::kContentInsets.top +
                                                      SessionListView::kContentInsets.bottom,
                                                  120.0, settings.popoverListCap());
  auto root = std::make_shared<OpaquePane>(settings, 0);
  root->setFrame(Rect::make(0, 0, width, height));
  list->setFrame(Rect::make(0, 0, width, height));
  list->setAutoresizingMask(autoresizing::kWidthSizable | autoresizing::kHeightSizable);
  root->addSubview(list);

  Window window(app, Rect::make(900, 300, width, height), windowstyle::kBorderless);
  window.setWindowAppearance(o.dark ? Appearance::Dark : Appearance::Light);
  window.setContentView(root);
  window.makeKeyAndOrderFront();
  loop.runUntilIdle();
  Presenter presenter(app);
  auto written = presenter.writeWindowPng(window, out);
  if (!written) {
    std::fprintf(stderr, "render-scene: %s\n", written.error().message.c_str());
    return 1;
  }
  std::printf("%d sessions, %zu rows, content %g pt, window %g x %g\n", o.sessions, list->items().size(),
              list->contentHeight(), width, height);
  return 0;
}

}  // namespace gp::listscene
