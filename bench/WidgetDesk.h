#pragma once
// What a benchmark of views stands on: settings over in-memory defaults
// (English, no data folder), installed as the shared instance, an
// application on an in-memory window server over a manual scheduler, and the
// widget kit's context.
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"

namespace gp::bench {

struct WidgetDesk {
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, "/nonexistent-glimmerpod-bench",
                       [] { return std::vector<std::string>{"en-US"}; }};
  AppSettings::ScopedShared shared{settings};
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  WidgetContext ctx{settings, loop.wallClock(), app};
};

}  // namespace gp::bench
