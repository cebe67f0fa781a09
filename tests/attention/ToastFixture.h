#pragma once
// Toasts on a desktop held in memory: the manual scheduler (virtual time),
// settings over memory defaults, an application on a memory window server
// (one 1440 × 900 screen whose visible frame ends at y = 876), a presenter
// that points and clicks, and a ToastManager whose tile rings come from a
// stand-in maker (a named view, 3.85 s a pass) and whose process probe
// answers from a table, recording what it was asked.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/attention/ToastCard.h"
#include "app/attention/ToastManager.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "tests/attention/AttentionFakes.h"

namespace gp::test {

class ToastFixture : public ::testing::Test {
 protected:
  static constexpr double kRingPass = 3.85;

  ToastFixture() { makeManager(); }
  ~ToastFixture() override { manager.reset(); }

  void makeManager(ToastManager::ProcessProbe probe = {}, std::function<void()> giveBackMemory = {}) {
    if (!probe) {
      probe = [this](pid_t pid) {
        probed.push_back(pid);
        auto it = alive.find(pid);
        return it == alive.end() ? ESRCH : (it->second ? 0 : ESRCH);
      };
    }
    manager.reset();
    manager = std::make_unique<ToastManager>(
        ToastManager::Parts{app, ctx, ringMaker(), std::move(probe), nullptr, std::move(giveBackMemory)});
  }

  TileRingMaker ringMaker() {
    return [this](const Rect& bounds, double margin, const DynamicColor&, AppSettings::RingStyle style) {
      ++ringPasses;
      lastBounds = bounds;
      lastStyle = style;
      lastMargin = margin;
      auto v = std::make_shared<View>(bounds);
      v->layer()->name = "ring";
      return TileRingPass{v, kRingPass};
    };
  }

  // Shows a toast for a session id and counts its clicks.
  void show(SessionStatus status, const std::string& path) {
    manager->show(ToastRequest{"project", "task", BadgeMode::of(BadgeMode::Kind::terminal), status, path},
                  [this, path] { clicked.push_back(path); });
  }
  void run(double seconds) { stage.loop.advance(seconds); }

  const std::vector<std::shared_ptr<Toast>>& toasts() const { return manager->toasts(); }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& t : toasts()) out.push_back(t->path);
    return out;
  }
  std::shared_ptr<Toast> toast(const std::string& path) const {
    for (const auto& t : toasts()) {
      if (t->path == path) return t;
    }
    return nullptr;
  }
  // The text of the toast's status pill.
  static std::string pillText(const Toast& t) { return textIn(*findNamed(*t.card, "pill")); }
  static View* findNamed(View& root, const std::string& name) {
    if (root.layer()->name == name) return &root;
    for (const auto& sub : root.subviews()) {
      if (View* found = findNamed(*sub, name)) return found;
    }
    return nullptr;
  }
  static std::string textIn(View& v) {
    if (auto* label = dynamic_cast<Label*>(&v)) return label->text();
    for (const auto& sub : v.subviews()) {
      std::string text = textIn(*sub);
      if (!text.empty()) return text;
    }
    return {};
  }
  // A point on screen inside a toast, from its top-left corner.
  static Point at(const Toast& t, double x, double yFromTop) {
    const Rect f = t.panel->frame();
    return {f.minX() + x, f.maxY() - yFromTop};
  }

  SettingsStage stage;
  MemoryWindowServer server;
  Application app{{&stage.loop, &stage.loop.mediaClock(), &server}};
  Presenter presenter{app};
  WidgetContext ctx{stage.settings, stage.loop.wallClock(), app};
  std::map<pid_t, bool> alive;
  std::vector<pid_t> probed;
  std::vector<std::string> clicked;
  int ringPasses = 0;
  Rect lastBounds;  // what the latest ring pass was made over
  double lastMargin = 0;
  AppSettings::RingStyle lastStyle = AppSettings::RingStyle::off;
  std::unique_ptr<ToastManager> manager;
};

}  // namespace gp::test
