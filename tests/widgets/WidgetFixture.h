#pragma once
// A widget context over in-memory settings, a notification centre and a
// manual scheduler (virtual media and wall time), with the settings
// installed as the shared instance for the test's scope.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/Transactions.h"

namespace gp::test {

class WidgetFixture : public ::testing::Test {
 protected:
  WidgetFixture()
      : settings(defaults, center, ::testing::TempDir() + "gp-widgets-data",
                 [this] { return preferred; }),
        scoped(settings),
        transactions([this] { return loop.now(); }),
        ctx(settings, loop.wallClock(), loop.mediaClock(), loop, transactions) {}

  // Moves virtual time on and delivers animation completions that fell due.
  void advance(double seconds) {
    loop.advance(seconds);
    transactions.flush();
  }

  void useTheme(const std::string& id) { settings.applyTheme(id); }

  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::vector<std::string> preferred{"en-US"};
  AppSettings settings;
  AppSettings::ScopedShared scoped;
  Transactions transactions;
  WidgetContext ctx;
};

inline bool near(double a, double b, double eps = 1e-9) { return std::fabs(a - b) <= eps; }

inline std::vector<std::string> sublayerNames(const Layer& layer) {
  std::vector<std::string> out;
  for (const auto& l : layer.sublayers()) out.push_back(l->name);
  return out;
}

}  // namespace gp::test
