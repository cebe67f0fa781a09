#pragma once
// What every widget of the kit receives from its owner: the settings (theme,
// status colours, display flags, language), the two clocks, the main loop for
// timers, the transactions through which explicit animations report their
// completions, the common animation epoch and the status dots' entrance
// memory. The program's entry builds one; a test builds one over a manual
// scheduler. It must outlive every widget made with it. Main thread only.
#include <memory>

#include "app/settings/AppSettings.h"
#include "app/widgets/DotEntrances.h"
#include "app/widgets/Motion.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainLoop.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Transactions.h"

namespace gp {

class WidgetContext {
 public:
  WidgetContext(AppSettings& settings, const WallClock& wall, const MediaClock& media,
                MainLoop& loop, Transactions& transactions)
      : settings_(settings), wall_(wall), media_(media), loop_(loop),
        transactions_(transactions), motion_(media) {}
  WidgetContext(const WidgetContext&) = delete;
  WidgetContext& operator=(const WidgetContext&) = delete;

  AppSettings& settings() const { return settings_; }
  double wallNow() const { return wall_.now(); }
  double mediaNow() const { return media_.now(); }
  MainLoop& loop() const { return loop_; }
  Transactions& transactions() const { return transactions_; }
  const Motion& motion() const { return motion_; }
  DotEntrances& entrances() { return entrances_; }

  // The application's icon, shown by the compact usage header; none draws
  // an empty tile.
  const std::shared_ptr<const Image>& appIcon() const { return appIcon_; }
  void setAppIcon(std::shared_ptr<const Image> icon) { appIcon_ = std::move(icon); }

 private:
  AppSettings& settings_;
  const WallClock& wall_;
  const MediaClock& media_;
  MainLoop& loop_;
  Transactions& transactions_;
  Motion motion_;
  DotEntrances entrances_;
  std::shared_ptr<const Image> appIcon_;
};

}  // namespace gp
