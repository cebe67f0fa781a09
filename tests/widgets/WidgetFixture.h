#pragma once
// A widget context over in-memory settings, a notification centre, an
// application on an in-memory window server and a manual scheduler (virtual
// media and wall time), with the settings installed as the shared instance
// for the test's scope. Views are shown in hosts of that application, so
// the display cycle lays them out, displays them and delivers animation
// completions as it does in the program; tests read the layer tree.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Layer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewHost.h"

namespace gp::test {

class WidgetFixture : public ::testing::Test {
 protected:
  WidgetFixture()
      : settings(defaults, center, ::testing::TempDir() + "gp-widgets-data", [this] { return preferred; }),
        scoped(settings), app({&loop, &loop.mediaClock(), &server}), ctx(settings, loop.wallClock(), app) {}

  // Moves virtual time on; display turns and completions that fall due run.
  void advance(double seconds) { loop.advance(seconds); }
  // Runs the display turns that are waiting.
  void settle() { loop.runUntilIdle(); }
  // Makes `view` the root of a host of the application, at `size` (its
  // intrinsic size when none), and runs the display cycle.
  ViewHost& show(const std::shared_ptr<View>& view, std::optional<Size> size = std::nullopt) {
    hosts_.push_back(std::make_unique<ViewHost>(app.hostServices()));
    const Size s = size.value_or(view->intrinsicContentSize());
    view->setFrameSize({std::max(0.0, s.width), std::max(0.0, s.height)});
    hosts_.back()->setRootView(view);
    settle();
    return *hosts_.back();
  }

  void useTheme(const std::string& id) { settings.applyTheme(id); }

  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::vector<std::string> preferred{"en-US"};
  AppSettings settings;
  AppSettings::ScopedShared scoped;
  MemoryWindowServer server;
  Application app;
  WidgetContext ctx;

 private:
  std::vector<std::unique_ptr<ViewHost>> hosts_;  // go before the application
};

inline bool near(double a, double b, double eps = 1e-9) { return std::fabs(a - b) <= eps; }

inline std::vector<std::string> sublayerNames(const Layer& layer) {
  std::vector<std::string> out;
  for (const auto& l : layer.sublayers()) out.push_back(l->name);
  return out;
}

// The layer named `name` in the view's tree (depth first); the test fails
// when there is none.
inline std::shared_ptr<Layer> layerNamed(const View& view, std::string_view name) {
  auto l = view.layer()->findLayer(name);
  EXPECT_TRUE(l) << "no layer named " << name;
  return l ? l : Layer::create();
}

// The text a text layer draws.
inline std::string textOf(const Layer& layer) {
  if (layer.kind() != LayerKind::Text) return {};
  const auto& t = static_cast<const TextLayer&>(layer);
  return t.attributedString ? t.attributedString->text() : t.string;
}

// Every text drawn in the layer tree, depth first, hidden subtrees left out.
inline std::vector<std::string> texts(const Layer& root) {
  std::vector<std::string> out;
  if (root.hidden) return out;
  if (root.kind() == LayerKind::Text) out.push_back(textOf(root));
  for (const auto& l : root.sublayers()) {
    auto more = texts(*l);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// The subview (at any depth) whose layer is named `name`.
inline View* viewNamed(View& root, std::string_view name) {
  if (root.layer()->name == name) return &root;
  for (const auto& v : root.subviews())
    if (View* found = viewNamed(*v, name)) return found;
  return nullptr;
}

// The first subview (at any depth, the view itself excluded) of type T.
template <typename T>
T* firstSubview(View& root) {
  for (const auto& v : root.subviews()) {
    if (auto* t = dynamic_cast<T*>(v.get())) return t;
    if (T* deeper = firstSubview<T>(*v)) return deeper;
  }
  return nullptr;
}

// Where `view` lies in `ancestor`'s coordinates.
inline Rect frameIn(const View& view, const View& ancestor) {
  return view.convertRectTo(view.bounds(), &ancestor);
}

}  // namespace gp::test
