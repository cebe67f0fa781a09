// Renders the Settings tab on its own in a window into a PNG, so a person can
// look at it.
//
//   render-settings [--dark] [--lang en|zh] [--theme ID] [--size WxH] [--full]
//                   [--highlights-off] [--section N] [--trusted] [--edit-color] [--scale 1|2]
//                   [--ring STATUS[=STYLE]] [--at SECONDS] [--card ID] OUT.png
//
// --full makes the window as tall as the whole page (plus the pill bar);
// --section clicks pill N and waits for the scroll to end; --trusted shows
// the accessibility permission as granted; --edit-color opens the status
// colours' Custom part and edits Needs Attention's colour; --scale draws
// for a screen of 1 or 2 (the default) pixels per point. --ring picks STATUS in the ring
// styles card (and first stores STYLE for it, a raw style such as "ripple"),
// so its ring plays in the preview; --at draws the tab that many seconds
// after it came into view (the preview's ring at that moment); --card draws
// the whole page and keeps only the view with that identifier ("ringStyles", "livePreview",
// "caption", "statusColors" …) instead of the window. The settings start at their
// defaults, in memory, the hot keys at theirs; no sound plays.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/settings/AppSettings.h"
#include "app/settingswindow/RingStylesCard.h"
#include "app/settingswindow/SettingsDeepLink.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/settingswindow/StatusColorsCard.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/simulated/SimulatedServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"
#include "platform/ui/Window.h"

using namespace gp;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: render-settings [--dark] [--lang en|zh] [--theme ID] [--size WxH] [--full]\n"
               "                       [--highlights-off] [--section N] [--trusted] [--edit-color] [--scale 1|2]\n"
               "                       [--ring STATUS[=STYLE]] [--at SECONDS] [--card ID] OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string lang = "en", theme = "default", out, ring, card;
  double width = 560, height = 760, at = 0, scale = 2;
  bool dark = false, full = false, highlightsOff = false, trusted = false, editColor = false;
  int section = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--dark") {
      dark = true;
    } else if (a == "--lang") {
      lang = next();
    } else if (a == "--theme") {
      theme = next();
    } else if (a == "--full") {
      full = true;
    } else if (a == "--highlights-off") {
      highlightsOff = true;
    } else if (a == "--trusted") {
      trusted = true;
    } else if (a == "--scale") {
      if (std::sscanf(next().c_str(), "%lf", &scale) != 1 || (scale != 1 && scale != 2)) return usage();
    } else if (a == "--edit-color") {
      editColor = true;
    } else if (a == "--ring") {
      ring = next();
    } else if (a == "--card") {
      card = next();
    } else if (a == "--at") {
      if (std::sscanf(next().c_str(), "%lf", &at) != 1 || at < 0) return usage();
    } else if (a == "--section") {
      if (std::sscanf(next().c_str(), "%d", &section) != 1) return usage();
    } else if (a == "--size") {
      if (std::sscanf(next().c_str(), "%lfx%lf", &width, &height) != 2) return usage();
    } else if (!a.empty() && a[0] != '-' && out.empty()) {
      out = a;
    } else {
      return usage();
    }
  }
  if (out.empty()) return usage();

  char dirTemplate[] = "/tmp/gp-render-settings-XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate);
  if (!dir) return 1;

  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, dir, [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared scoped(settings);
  settings.setLanguage(lang == "zh" ? prefs::Language::zh : prefs::Language::en);
  settings.applyTheme(theme);
  if (highlightsOff) settings.setHighlightsEnabled(false);
  std::optional<SessionStatus> ringStatus;
  if (!ring.empty()) {
    const std::size_t eq = ring.find('=');
    ringStatus = statusNamed(ring.substr(0, eq));
    if (!ringStatus) return usage();
    if (eq != std::string::npos) {
      const auto style = prefs::fromRawValue<AppSettings::RingStyle>(ring.substr(eq + 1));
      if (!style) return usage();
      settings.setRingStyle(*style, *ringStatus);
    }
  }
  MemoryWindowServer server;
  ScreenInfo screen = server.screens().front();
  screen.scaleFactor = scale;  // the layout rounds to this screen's pixels
  server.setScreens({screen});
  Application app({&loop, &loop.mediaClock(), &server});
  app.setAppearance(dark ? Appearance::Dark : Appearance::Light);
  WidgetContext ctx(settings, loop.wallClock(), app);
  auto desktop = std::make_shared<SimulatedDesktop>();
  desktop->setTrusted(trusted);
  DesktopServices services = makeSimulatedServices(desktop, loop);
  SettingsDeepLink deepLink;
  int status = 0;
  {
    auto pane = std::make_shared<SettingsPane>(
        ctx, SettingsPaneServices{app, deepLink, nullptr, services.accessibility.get(), services.workspace.get()});
    // The default combinations, as the hot-key store gives them when nothing is stored.
    for (HotKeyAction action : allHotKeyActions) pane->setCombo(action, defaultCombo(action));
    if (editColor) {
      pane->statusColorsCard().customHeaderClicked();
      pane->statusColorsCard().chipClicked(SessionStatus::needs);
    }
    if (full || !card.empty()) height = SettingsSectionBar::kHeight + pane->page().contentHeight(width);
    Window window(app, Rect::make(0, 0, width, height), windowstyle::kBorderless);
    window.setContentView(pane);
    window.makeKeyAndOrderFront();
    pane->paneDidAppear();
    loop.runUntilIdle();
    if (ringStatus) {
      static_cast<RingStylesCard&>(*pane->slot(SettingsSlot::ringStyles).card()).pickStatus(*ringStatus);
    }
    if (section >= 0) {
      pane->sectionBar().pillClicked(section);
      loop.advance(1.0);
      if (ringStatus) static_cast<RingStylesCard&>(*pane->slot(SettingsSlot::ringStyles).card()).replayPreview();
    }
    if (at > 0) loop.advance(at);
    loop.runUntilIdle();
    Presenter presenter(app);
    Expected<void> written;
    if (card.empty()) {
      written = presenter.writeWindowPng(window, out);
    } else if (View* v = pane->viewWithIdentifier(card)) {
      // The pane is flipped and fills the window: its points are the picture's, top down.
      const Rect r = v->convertRectTo(v->bounds(), pane.get());
      written = presenter.renderWindow(window, std::nullopt, scale)
                    .cropped(static_cast<int>(r.minX() * scale), static_cast<int>(r.minY() * scale),
                             static_cast<int>(r.width() * scale), static_cast<int>(r.height() * scale))
                    .writePng(out);
    } else {
      std::fprintf(stderr, "render-settings: no view \"%s\"\n", card.c_str());
      status = 1;
    }
    if (!written) {
      std::fprintf(stderr, "render-settings: %s\n", written.error().message.c_str());
      status = 1;
    }
    pane->paneDidDisappear();
  }
  (void)files::removeTree(dir);
  return status;
}
