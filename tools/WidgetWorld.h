#pragma once
// What a picture tool or a benchmark needs to build widgets: a manual
// scheduler, settings in memory (English, installed as the shared ones), an
// application over a memory window server (one 1440 × 900 screen) and the
// widget kit's context. Nothing is read from or written to disk.
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"

namespace gp {

struct WidgetWorld {
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings{defaults, center, "/nonexistent-glimmerpod-world",
                       [] { return std::vector<std::string>{"en-US"}; }};
  AppSettings::ScopedShared shared{settings};
  MemoryWindowServer server;
  Application app{{&loop, &loop.mediaClock(), &server}};
  WidgetContext ctx{settings, loop.wallClock(), app};
};

}  // namespace gp
