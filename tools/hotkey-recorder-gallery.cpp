// Renders the hot-key recorder in each of its looks (a combination, none,
// recording, the need-modifier hint) in both languages, both built-in themes
// and both appearances, into one PNG.
//
//   hotkey-recorder-gallery [output.png]   (default: hotkey-recorder-gallery.png)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/attention/HotKeyRecorderView.h"
#include "app/settings/AppSettings.h"
#include "app/settings/Theme.h"
#include "app/widgets/Surfaces.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MemoryWindowServer.h"
#include "tools/WidgetWorld.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/ViewHost.h"

using namespace gp;

namespace {

constexpr double kScale = 2;
constexpr double kCell = 150, kRow = 44, kLeft = 70, kTop = 40;
const std::vector<std::string> kStates{"Ctrl+Alt+Super+N", "not set", "recording", "no modifier"};

std::shared_ptr<Label> caption(const std::string& text, const FontDescriptor& font) {
  auto l = std::make_shared<Label>(text);
  l->setFont(font);
  l->setTextColor(colors::kSecondaryLabel);
  return l;
}

// One theme in one appearance: a row of recorders per language.
Image panel(WidgetContext& ctx, AppSettings& settings, Application& app, const std::string& theme,
            Appearance appearance) {
  settings.applyTheme(theme);
  const Size size{kLeft + kCell * kStates.size() + 10, kTop + 2 * kRow + 10};
  auto pane = std::make_shared<OpaquePane>(settings, Theme::windowRadius(settings));
  pane->setAppearance(appearance);
  pane->setFrameSize(size);
  // A host of the application, so recording installs its monitors and a
  // key press reaches the recorder that waits.
  ViewHost host(app.hostServices());
  host.setRootView(pane);
  auto title = caption(theme + (appearance == Appearance::Dark ? " · dark" : " · light"),
                       Theme::font(13, FontWeight::Bold));
  title->setFrame(Rect::make(14, size.height - 26, 300, 18));
  pane->addSubview(title);
  for (std::size_t c = 0; c < kStates.size(); ++c) {
    auto head = caption(kStates[c], Theme::font(10.5, FontWeight::Medium));
    head->setFrame(Rect::make(kLeft + kCell * c, size.height - kTop + 2, kCell, 14));
    pane->addSubview(head);
  }
  // Each recorder is brought to its look and drawn alone, then let go, so
  // that only one waits for keys at a time, as in the app.
  std::vector<std::pair<Rect, Image>> tiles;
  int row = 0;
  for (prefs::Language lang : {prefs::Language::en, prefs::Language::zh}) {
    settings.setLanguage(lang);
    const double y = size.height - kTop - kRow * (row + 1) + (kRow - HotKeyRecorderView::kHeight) / 2;
    auto label = caption(lang == prefs::Language::en ? "English" : "中文", Theme::font(11, FontWeight::Semibold));
    label->setFrame(Rect::make(14, y + 6, kLeft - 14, 16));
    pane->addSubview(label);
    for (std::size_t c = 0; c < kStates.size(); ++c) {
      auto recorder = std::make_shared<HotKeyRecorderView>(ctx, nullptr);
      if (c != 1) recorder->setCombo(HotKeyCombo{45, 0x1900});
      pane->addSubview(recorder);
      const Rect frame{{kLeft + kCell * c, y}, recorder->intrinsicContentSize()};
      recorder->setFrame(frame);
      if (c >= 2) recorder->toggleRecording();
      if (c == 3) host.sendEvent(Event::key(EventType::KeyDown, 45, "n"));
      recorder->setFrame(Rect{frame.origin, recorder->intrinsicContentSize()});
      host.updateIfNeeded();
      // Tiles are placed from the top, as the painter draws.
      const Rect drawn{{frame.minX(), size.height - frame.minY() - recorder->frame().height()},
                       recorder->frame().size};
      tiles.emplace_back(drawn, recorder->snapshot(0, kScale));
      if (recorder->isRecording()) recorder->toggleRecording();
      recorder->removeFromSuperview();
    }
    ++row;
  }
  host.updateIfNeeded();
  const Image background = pane->snapshot(0, kScale);
  return Image::drawn(size, kScale, [&](Painter& p) {
    p.drawImage(background, Rect::ofSize(size));
    for (const auto& [rect, image] : tiles) p.drawImage(image, rect);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "hotkey-recorder-gallery.png";
  WidgetWorld world;
  ManualScheduler& loop = world.loop;
  AppSettings& settings = world.settings;
  Application& app = world.app;
  WidgetContext& ctx = world.ctx;

  std::vector<Image> panels;
  for (const char* theme : {"default", "clay"}) {
    for (Appearance a : {Appearance::Light, Appearance::Dark}) panels.push_back(panel(ctx, settings, app, theme, a));
  }
  const double gap = 16;
  const Size one = panels[0].size();
  const Size sheetSize{2 * one.width + 3 * gap, 2 * one.height + 3 * gap};
  Image sheet = Image::drawn(sheetSize, kScale, [&](Painter& p) {
    p.fillRect(Rect::ofSize(sheetSize), Color::white(0.82));
    for (std::size_t i = 0; i < panels.size(); ++i) {
      const double x = gap + (i % 2) * (one.width + gap), y = gap + (i / 2) * (one.height + gap);
      p.drawImage(panels[i], Rect{{x, y}, one});
    }
  });
  if (auto written = sheet.writePng(out); !written) {
    std::fprintf(stderr, "hotkey-recorder-gallery: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
