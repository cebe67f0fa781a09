#pragma once
// What a benchmark of views stands on: the widget world the picture tools
// use (settings over in-memory defaults, English, no data folder, installed
// as the shared instance; an application on an in-memory window server over a
// manual scheduler; the widget kit's context).
#include "tools/WidgetWorld.h"

namespace gp::bench {

using WidgetDesk = WidgetWorld;

}  // namespace gp::bench
