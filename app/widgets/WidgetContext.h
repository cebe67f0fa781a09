#pragma once
// What every widget of the kit receives from its owner: the settings (theme,
// status colours, display flags, language), the wall clock, and from the
// application its main loop, media clock, display cycle (whose transactions
// carry the kit's explicit animations and deliver their completions) and
// icon; plus the common animation epoch and the status dots' entrance
// memory. The program builds one; a test builds one over a manual scheduler.
// It must outlive every widget made with it. Main thread only.
#include <algorithm>
#include <memory>

#include "app/settings/AppSettings.h"
#include "app/widgets/DotEntrances.h"
#include "app/widgets/Motion.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Transactions.h"
#include "platform/ui/Application.h"
#include "platform/ui/DisplayCycle.h"

namespace gp {

class WidgetContext {
 public:
  WidgetContext(AppSettings& settings, const WallClock& wall, Application& app)
      : settings_(settings), wall_(wall), app_(app), motion_(app.clock()) {}
  WidgetContext(const WidgetContext&) = delete;
  WidgetContext& operator=(const WidgetContext&) = delete;

  AppSettings& settings() const { return settings_; }
  Application& application() const { return app_; }
  double wallNow() const { return wall_.now(); }
  const WallClock& wallClock() const { return wall_; }
  double mediaNow() const { return app_.clock().now(); }
  MainLoop& loop() const { return app_.loop(); }
  Transactions& transactions() const { return app_.displayCycle().transactions(); }
  const Motion& motion() const { return motion_; }
  DotEntrances& entrances() { return entrances_; }
  // The application's icon (the compact usage header shows it); none draws
  // an empty tile.
  std::shared_ptr<const Image> appIcon() const { return app_.applicationIconImage(); }
  // The most pixels per point of any screen; 0 without screens.
  double largestScreenScale() const {
    double scale = 0;
    for (const Screen& s : app_.screens()) scale = std::max(scale, s.backingScaleFactor());
    return scale;
  }

 private:
  AppSettings& settings_;
  const WallClock& wall_;
  Application& app_;
  Motion motion_;
  DotEntrances entrances_;
};

}  // namespace gp
