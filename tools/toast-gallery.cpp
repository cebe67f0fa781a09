// Renders the toasts as they stack in the top-right corner of a screen: a
// waiting toast (hovered, so its close button shows), one the user went to
// look at ("checking") and a finished one, in both built-in themes, light
// and dark, English and Chinese, into one PNG.
//
//   toast-gallery [output.png]   (default: toast-gallery.png)
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/attention/ToastManager.h"
#include "app/attention/ToastSlots.h"
#include "app/settings/AppSettings.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Painter.h"
#include "platform/ui/Application.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/Presenter.h"

using namespace gp;

namespace {

// Pixels per point. Layout below is in points; only the crop in stack() has to convert.
constexpr double kScale = 2;
// The part of the 1440 × 900 screen the stack covers, from its top-left.
constexpr double kCropX = 1440 - toastslots::kWidth - 2 * toastslots::kMargin - 16;
// The crop runs to the screen's right edge, so its width comes to the toast width, two margins and
// 16 points to spare.
constexpr double kCropW = 1440 - kCropX;
// Room for three toasts, each with its spacing, which is the number stack() shows. A fourth toast
// needs a larger factor here or it is cut off.
constexpr double kCropH = 24 + 3 * (toastslots::kHeight + toastslots::kSpacing) + 2 * toastslots::kMargin;

struct Variant {
  const char* theme;
  Appearance appearance;
  prefs::Language language;
};

// Builds a complete app on a manual clock, in-memory defaults and an in-memory window server, so
// no state passes from one variant to the next through them. Later objects hold on to earlier
// ones, so the order of declaration matters: teardown runs in reverse.
Image stack(const Variant& v) {
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center(loop);
  AppSettings settings(defaults, center, "/nonexistent-glimmerpod-gallery",
                       [] { return std::vector<std::string>{"en-US"}; });
  AppSettings::ScopedShared shared(settings);
  settings.applyTheme(v.theme);
  settings.setLanguage(v.language);
  MemoryWindowServer server;
  Application app({&loop, &loop.mediaClock(), &server});
  app.setAppearance(v.appearance);
  Presenter presenter(app);
  WidgetContext ctx(settings, loop.wallClock(), app);
  ToastManager toasts({app, ctx, {}, {}, nullptr});

  using K = BadgeMode::Kind;
  const bool zh = v.language == prefs::Language::zh;
  toasts.show({"glimmerpod", zh ? "修好提示框的计时" : "Fix the toast timer", BadgeMode::of(K::vscode),
               SessionStatus::needs, "tty:pts1:/w/glimmerpod#101"},
              {});
  toasts.show({"atlas", zh ? "检查迁移脚本" : "Review the migration script", BadgeMode::of(K::custom, "🚀"),
               SessionStatus::needs, "tty:pts2:/w/atlas#102"},
              {});
  // Must repeat the identifier given to the second toast above, since that string is the link
  // between the two calls.
  toasts.check("tty:pts2:/w/atlas#102");
  toasts.show({"notes", zh ? "写发布说明" : "Write the release notes", BadgeMode::of(K::terminal),
               SessionStatus::done, "tty:pts3:/w/notes#103"},
              {});
  // Time moves only through advance(). One second passes before the top toast's frame is read, and
  // another half second after the pointer moves, so that scheduled work and animations can run
  // before the picture is taken.
  loop.advance(1);
  // The pointer over the top toast shows its close button.
  const Rect top = toasts.toasts().front()->panel->frame();
  presenter.moveMouse({top.midX(), top.midY()});
  loop.advance(0.5);
  const Image screen = presenter.renderScreen(0, std::nullopt, kScale);
  // The crop works in pixels, so the point values are multiplied by kScale; a width of 100 points
  // would be 200 pixels. The top edge stays at 0.
  return screen.cropped(static_cast<int>(kCropX * kScale), 0, static_cast<int>(kCropW * kScale),
                        static_cast<int>(kCropH * kScale));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "toast-gallery.png";
  // The order fixes the places on the sheet: light on the left, dark on the right, the first theme
  // above the second.
  const std::vector<Variant> variants{{"default", Appearance::Light, prefs::Language::en},
                                      {"default", Appearance::Dark, prefs::Language::en},
                                      {"clay", Appearance::Light, prefs::Language::zh},
                                      {"clay", Appearance::Dark, prefs::Language::zh}};
  std::vector<Image> panels;
  for (const Variant& v : variants) panels.push_back(stack(v));
  const double gap = 12;
  const Size one{kCropW, kCropH};
  // Two columns and two rows need three gaps each way: one at either edge and one between.
  const Size sheetSize{2 * one.width + 3 * gap, 2 * one.height + 3 * gap};
  Image sheet = Image::drawn(sheetSize, kScale, [&](Painter& p) {
    p.fill(Path::rect(Rect::ofSize(sheetSize)), Color::white(0.5));
    for (std::size_t i = 0; i < panels.size(); ++i) {
      // The remainder gives the column and the quotient the row, so panel 2 lands in column 0, row
      // 1, at x = 12 and y = 12 + kCropH + 12.
      const double x = gap + static_cast<double>(i % 2) * (one.width + gap);
      const double y = gap + static_cast<double>(i / 2) * (one.height + gap);
      p.drawImage(panels[i], Rect{{x, y}, one});
    }
  });
  // On failure the message goes to stderr and the exit status is 1; stdout carries the output path
  // only after a successful write.
  if (auto written = sheet.writePng(out); !written.ok()) {
    std::fprintf(stderr, "toast-gallery: %s\n", written.error().message.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
