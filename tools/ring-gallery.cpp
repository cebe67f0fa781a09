// Draws the focus ring's looks into PNGs so a person can check them:
//
//   ring-gallery OUT.png
//
// OUT.png: every ring style (rows) at three media times, alone and with a
// caption (columns), around a stand-in terminal pane, in the light
// appearance; OUT-dark.png the same in the dark one. OUT-caption-places.png:
// the pill captions above, below and inside the ring. OUT-captions.png: every
// caption style with a badge, project and task, with long texts cut short,
// with a task alone and on a narrow target, light on the left and dark on the
// right, the title bar with its close button hovered. OUT-always-on.png: the
// always-on rings' panels around two terminal panes of an editor (a session
// that needs the user and one at work), at two media times, light and dark.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/focusring/OverlayPanels.h"
#include "app/focusring/RingCloseButtonView.h"
#include "app/focusring/RingLook.h"
#include "app/focusring/RingPanel.h"
#include "app/focusring/RingView.h"
#include "app/settings/AppSettings.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/WidgetContext.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Event.h"
#include "tools/WidgetWorld.h"

namespace {

using namespace gp;
using Style = AppSettings::RingStyle;
using Caption = AppSettings::CaptionStyle;

// Pixels per point for the snapshots and the composed sheets alike, so a snapshot goes into its
// sheet without being resampled.
constexpr double kScale = 2;
// Room in points that a panel leaves on each side of its ring.
constexpr double kMargin = 24;
// A terminal pane of 260 × 110 points with the pane pads (14, 5).
constexpr Size kRing{288, 120};
// 288 + 2 × 24 = 336 by 120 + 2 × 24 = 168 points: the size of one cell in most of the sheets.
constexpr Size kPanel{kRing.width + 2 * kMargin, kRing.height + 2 * kMargin};
// Seconds counted from the media time at which a picture is taken, not absolute media times.
const std::vector<double> kTimes{0.3, 1.2, 2.6};

// What the sheet functions share. It holds references only, so the world behind them must outlive
// it. The settings are changed along the way: a caption style set by one sheet stays set for the
// next.
struct Sheet {
  ManualScheduler& loop;
  WidgetContext& ctx;
  AppSettings& settings;
};

// These three pick fixed greys by the appearance they are given, not by the application's, so
// light and dark cells can stand in one sheet.
Color paneColor(Appearance a) { return a == Appearance::Dark ? Color::rgb(0.1, 0.11, 0.13) : Color::white(0.97); }
Color deskColor(Appearance a) { return a == Appearance::Dark ? Color::rgb(0.2, 0.21, 0.24) : Color::white(0.82); }
Color inkColor(Appearance a) { return a == Appearance::Dark ? Color::white(0.8) : Color::white(0.3); }

// One ring view over its pane, as a picture of the panel.
Image panelPicture(Sheet& s, const RingView::Setup& setup, Appearance a, double t, bool hoverClose = false) {
  // The setup carries no caption style; that comes from the settings, so the caller sets it before
  // calling this.
  auto ring = std::make_shared<RingView>(s.ctx, setup);
  ring->setAppearance(a);
  // The clock stands still while the sheets are drawn, so t alone decides which moment of the
  // animation is shown.
  const double start = s.ctx.mediaNow();
  Image picture = ring->snapshot(start + t, kScale);
  std::optional<Image> close;
  // The ring's rectangle and the button's have y growing upwards: maxY is the top edge. For a 336
  // × 168 panel r runs from (24, 24) to (312, 144).
  const Rect r = Rect::ofSize(setup.frame.size).insetBy(setup.margin, setup.margin);
  // The title bar hangs down from the ring's top edge. The button sits at its right end, one inset
  // from the ring's right edge and one inset above the bar's bottom.
  const Rect closeFrame = Rect::make(r.maxX() - RingView::kCloseSize - RingView::kCloseInset,
                                     r.maxY() - RingView::kTitlebarHeight + RingView::kCloseInset,
                                     RingView::kCloseSize, RingView::kCloseSize);
  // captionsSheet asks for the hovered button in each of its rows; this test limits it to captions
  // that have a title bar to hold it.
  if (hoverClose && RingView::hasTitlebar(s.settings, setup.caption)) {
    auto button = std::make_shared<RingCloseButtonView>(Rect::ofSize(closeFrame.size));
    // Entering the button with the mouse must come before its snapshot, or the picture would show
    // it without the hover.
    button->mouseEntered(Event{});
    close = button->snapshot(0, kScale);
  }
  const Size size = setup.frame.size;
  // Painted back to front: desk, pane, ring, button. The pane has to go in before the ring's
  // picture, which covers the whole panel, and the button last, as it lies on the title bar.
  return Image::drawn(size, kScale, [&](Painter& p) {
    p.fillRect(Rect::ofSize(size), deskColor(a));
    // The pane inside the ring's pads, in the painter's top-down space.
    p.fillRect(Rect::make(r.minX() + 14, size.height - r.maxY() + 5, r.width() - 28, r.height() - 10), paneColor(a));
    // For the 336 × 168 panel the pane just filled starts at x = 24 + 14 = 38 and y = 168 - 144 +
    // 5 = 29, and measures 260 × 110.
    p.drawImage(picture, Rect::ofSize(size));
    if (close)
      p.drawImage(*close, Rect::make(closeFrame.minX(), size.height - closeFrame.maxY(), closeFrame.width(),
                                     closeFrame.height()));
  });
}

// Row labels for stylesSheet. The switch has no default, so a compiler that warns about unhandled
// enum values can point out a newly added style; the empty string after it serves values outside
// the list.
const char* styleName(Style s) {
  switch (s) {
    case Style::off: return "off";
    case Style::breath: return "breath";
    case Style::ripple: return "ripple";
    case Style::sweep: return "sweep";
    case Style::corners: return "corners";
    case Style::converge: return "converge";
    case Style::neon: return "neon";
    case Style::ants: return "ants";
  }
  return "";
}

// A finished picture and its place on a sheet, in points from the top left. The rectangle has the
// picture's own size, so drawing it does not stretch it.
struct Cell {
  Rect rect;
  Image image;
};

// Lays the labels over the cells on one background. The appearance given here sets only that
// background and the labels' ink; each cell was already drawn in its own appearance.
Image compose(Size size, Appearance a, const std::vector<Cell>& cells,
              const std::vector<std::pair<Point, std::string>>& labels) {
  const TextStyle style{Theme::font(12, FontWeight::Medium), inkColor(a)};
  return Image::drawn(size, kScale, [&](Painter& p) {
    p.fillRect(Rect::ofSize(size), deskColor(a));
    for (const Cell& c : cells) p.drawImage(c.image, c.rect);
    for (const auto& [at, text] : labels) p.drawText(TextLayout(text, style), at);
  });
}

// Styles down, three times alone and three with a caption across; the
// caption style changes from row to row.
Image stylesSheet(Sheet& s, Appearance a) {
  // Style::off is left out, so there are seven rows.
  const std::vector<Style> styles{Style::breath, Style::ripple, Style::sweep, Style::corners,
                                  Style::converge, Style::neon, Style::ants};
  const std::vector<Caption> captions{Caption::outlineDot, Caption::accentRule, Caption::segmented,
                                      Caption::titlebar};
  // Four statuses and four caption styles both repeat every four rows, so they stay paired: the
  // fifth row, converge, has needs and the outline dot again, like the first.
  const std::vector<SessionStatus> statuses{SessionStatus::needs, SessionStatus::working, SessionStatus::paused,
                                            SessionStatus::done};
  const double left = 90, head = 26, gap = 8;
  std::vector<Cell> cells;
  std::vector<std::pair<Point, std::string>> labels;
  // Columns 0 to 2 are the ring alone, 3 to 5 the ring with its caption. The remainder picks the
  // time: column 4 gives 4 % 3 = 1, labelled "with caption +1.2s".
  for (size_t c = 0; c < 2 * kTimes.size(); ++c) {
    char text[48];
    std::snprintf(text, sizeof text, "%s +%.1fs", c < kTimes.size() ? "ring" : "with caption",
                  kTimes[c % kTimes.size()]);
    labels.push_back({{left + c * (kPanel.width + gap) + 8, 6}, text});
  }
  for (size_t row = 0; row < styles.size(); ++row) {
    const SessionStatus status = statuses[row % statuses.size()];
    // Must come before the row's pictures, which read the style from the settings.
    s.settings.setCaptionStyle(captions[row % captions.size()]);
    labels.push_back({{10, head + row * (kPanel.height + gap) + kPanel.height / 2 - 8}, styleName(styles[row])});
    for (size_t c = 0; c < 2 * kTimes.size(); ++c) {
      const bool caption = c >= kTimes.size();
      // Both halves of a row get the same caption contents, and only suppressCaption tells them
      // apart.
      RingView::Setup setup{.frame = Rect::ofSize(kPanel),
                          .margin = kMargin,
                          .accent = Status::accent(status, s.settings),
                          .style = styles[row],
                          .caption = {"glimmerpod", "Ring the terminal", BadgeMode::of(BadgeMode::Kind::vscode)},
                          .suppressCaption = !caption};
      cells.push_back({Rect::make(left + c * (kPanel.width + gap), head + row * (kPanel.height + gap), kPanel.width,
                                  kPanel.height),
                       panelPicture(s, setup, a, kTimes[c % kTimes.size()])});
    }
  }
  // 90 + 6 × 344 = 2154 by 26 + 7 × 176 = 1258 points. The gap after the last column and row is
  // counted too and serves as the outer margin.
  const Size size{left + 2 * kTimes.size() * (kPanel.width + gap), head + styles.size() * (kPanel.height + gap)};
  return compose(size, a, cells, labels);
}

// Caption styles down; contents across; light, then dark.
Image captionsSheet(Sheet& s) {
  const std::vector<Caption> captions{Caption::outlineDot, Caption::accentRule, Caption::segmented,
                                      Caption::titlebar};
  // One column's caption. The width is the whole panel's, margins included, so the narrow case is
  // 96 + 48 = 144 points for a ring of 96. An icon of nullopt means no badge.
  struct Content {
    const char* label;
    std::string project, task;
    std::optional<BadgeMode> icon;
    double width;
  };
  const std::vector<Content> contents{
      {"badge, project, task", "glimmerpod", "Ring the terminal", BadgeMode::forStatus(SessionStatus::needs),
       kPanel.width},
      {"emoji, long texts", "a-project-with-a-very-long-folder-name", "A task title that runs on and on and on",
       BadgeMode::of(BadgeMode::Kind::custom, "\U0001F680"), kPanel.width},
      {"task alone", "", "Only a task", std::nullopt, kPanel.width},
      {"narrow (ring 96)", "narrow", "cut", BadgeMode::of(BadgeMode::Kind::terminal), 96 + 2 * kMargin}};
  const double left = 100, head = 26, gap = 8;
  // The columns differ in width, so their left edges are summed up instead of multiplied out: 100,
  // 444, 788 and 1132 for light, then 1284 onwards for dark. After the loops x is the sheet's
  // width, 2468.
  double x = left;
  std::vector<double> xs;
  for (int pass = 0; pass < 2; ++pass)
    for (const Content& c : contents) {
      xs.push_back(x);
      x += c.width + gap;
    }
  std::vector<Cell> cells;
  std::vector<std::pair<Point, std::string>> labels;
  // The first four columns are light and the next four repeat the same contents in dark: column 5
  // takes contents[1].
  for (size_t i = 0; i < xs.size(); ++i)
    labels.push_back({{xs[i] + 4, 6}, std::string(i < contents.size() ? "light: " : "dark: ") +
                                          contents[i % contents.size()].label});
  for (size_t row = 0; row < captions.size(); ++row) {
    s.settings.setCaptionStyle(captions[row]);
    // Matched to captions by position, so both lists must keep the same order and length.
    const char* names[] = {"outline dot", "accent rule", "segmented", "title bar"};
    labels.push_back({{10, head + row * (kPanel.height + gap) + kPanel.height / 2 - 8}, names[row]});
    for (size_t i = 0; i < xs.size(); ++i) {
      const Content& c = contents[i % contents.size()];
      const Appearance a = i < contents.size() ? Appearance::Light : Appearance::Dark;
      RingView::Setup setup{.frame = Rect::make(0, 0, c.width, kPanel.height),
                          .margin = kMargin,
                          .accent = Status::accent(SessionStatus::needs, s.settings),
                          .style = Style::breath,
                          .caption = {c.project, c.task, c.icon}};
      Image picture = panelPicture(s, setup, a, 1.0, true);
      cells.push_back({Rect::make(xs[i], head + row * (kPanel.height + gap), c.width, kPanel.height),
                       std::move(picture)});
    }
  }
  const Size size{x, head + captions.size() * (kPanel.height + gap)};
  // Light applies to the backdrop and labels here, under the dark columns too.
  return compose(size, Appearance::Light, cells, labels);
}

// Where a pill caption goes when the screen ends above the ring: above (the
// usual place), below, and inside the ring's top edge; each caption style.
Image captionPlacesSheet(Sheet& s) {
  // The title bar style is missing because it is drawn within the ring and has no place to choose.
  const std::vector<Caption> captions{Caption::outlineDot, Caption::accentRule, Caption::segmented};
  const std::vector<std::pair<CaptionPlace, const char*>> places{
      {CaptionPlace::above, "above"}, {CaptionPlace::below, "below"}, {CaptionPlace::inside, "inside"}};
  const double left = 100, head = 26, gap = 8;
  std::vector<Cell> cells;
  std::vector<std::pair<Point, std::string>> labels;
  for (size_t col = 0; col < places.size(); ++col)
    labels.push_back({{left + col * (kPanel.width + gap) + 4, 6}, places[col].second});
  for (size_t row = 0; row < captions.size(); ++row) {
    s.settings.setCaptionStyle(captions[row]);
    const char* names[] = {"outline dot", "accent rule", "segmented"};
    labels.push_back({{10, head + row * (kPanel.height + gap) + kPanel.height / 2 - 8}, names[row]});
    for (size_t col = 0; col < places.size(); ++col) {
      // The place is handed straight to the view, so no screen edge has to be set up to force a
      // caption below or inside.
      RingView::Setup setup{.frame = Rect::ofSize(kPanel),
                            .margin = kMargin,
                            .accent = Status::accent(SessionStatus::needs, s.settings),
                            .style = Style::breath,
                            .caption = {"glimmerpod", "Ring the terminal", BadgeMode::forStatus(SessionStatus::needs)},
                            .captionPlace = places[col].first};
      cells.push_back({Rect::make(left + col * (kPanel.width + gap), head + row * (kPanel.height + gap), kPanel.width,
                                  kPanel.height),
                       panelPicture(s, setup, Appearance::Light, 1.0)});
    }
  }
  const Size size{left + places.size() * (kPanel.width + gap), head + captions.size() * (kPanel.height + gap)};
  return compose(size, Appearance::Light, cells, labels);
}

// Two panes side by side with their always-on rings, as OverlayPanels builds
// them, at 0.6 s and 2.0 s, light above and dark below.
Image alwaysOnSheet(Sheet& s, Application& app) {
  // The 28 and 10 added to the pane below are its pads on both sides, 2 × 14 and 2 × 5. A cell is
  // thus 320 + 28 + 48 = 396 by 130 + 10 + 48 = 188 points.
  const double paneW = 320, paneH = 130, gap = 16;
  // The numbers serve as keys here: a panel is added under one and looked up again by the same
  // one.
  const std::vector<std::pair<std::int32_t, SessionStatus>> panes{{100, SessionStatus::needs},
                                                                  {200, SessionStatus::working}};
  const double rowW = 2 * (paneW + 28 + 2 * kMargin) + gap, rowH = paneH + 10 + 2 * kMargin;
  std::vector<Cell> cells;
  double y = 0;
  for (Appearance a : {Appearance::Light, Appearance::Dark}) {
    for (double t : {0.6, 2.0}) {
      // A new set for each time and appearance, so the keys can be used again and no ring carries
      // over from the row before.
      OverlayPanels panels(app, s.ctx);
      for (std::size_t i = 0; i < panes.size(); ++i) {
        // The ring without its margin. The second one starts at 396 + 16 + 24 = 436, which keeps
        // the two panels a gap apart.
        const ScreenRect ring{i * (paneW + 28 + 2 * kMargin + gap) + kMargin, 0, paneW + 28, paneH + 10};
        panels.add(panes[i].first, ring, ringLook(s.settings, panes[i].second), true);
        auto* view = dynamic_cast<RingView*>(panels.panel(panes[i].first)->contentView());
        // Set on the view itself, before the snapshot, so the application's appearance does not
        // need to change between rows.
        view->setAppearance(a);
        const Image picture = view->snapshot(s.ctx.mediaNow() + t, kScale);
        const Size size{paneW + 28 + 2 * kMargin, rowH};
        cells.push_back({Rect::make(i * (size.width + gap), y, size.width, size.height),
                         Image::drawn(size, kScale, [&](Painter& p) {
                           p.fillRect(Rect::ofSize(size), deskColor(a));
                           // Margins and pads are equal above and below, so this needs no flip
                           // from bottom-up to top-down.
                           p.fillRect(Rect::make(kMargin + 14, kMargin + 5, paneW, paneH), paneColor(a));
                           p.drawImage(picture, Rect::ofSize(size));
                         })});
      }
      // Rows follow without a gap: light at 0.6 s and 2.0 s, then dark at both. After four of them
      // y is the sheet's height, 752.
      y += rowH;
    }
  }
  // The cells cover the sheet except for the 16-point strip between the columns, so the light
  // background shows only there.
  return compose(Size{rowW, y}, Appearance::Light, cells, {});
}

// Reports a failure and returns false instead of ending the program, so main can go on to the
// other sheets. Paths that were written go to standard output, failures to standard error.
bool write(const Image& image, const std::string& path) {
  if (auto written = image.writePng(path); !written) {
    std::fprintf(stderr, "ring-gallery: cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

// Puts the suffix before the extension: "OUT.png" with "-dark" gives "OUT-dark.png". A name
// without ".png" is kept whole and gets one: "OUT" gives "OUT-dark.png".
std::string beside(const std::string& out, const std::string& suffix) {
  const auto dot = out.rfind(".png");
  return (dot == std::string::npos ? out : out.substr(0, dot)) + suffix + ".png";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "ring-gallery.png";
  WidgetWorld world;
  // Moves the clock on before the first view is made. Nothing later in this file moves it, so the
  // sheets share one starting time.
  world.loop.advance(10);
  Sheet sheet{world.loop, world.ctx, world.settings};
  bool ok = write(stylesSheet(sheet, Appearance::Light), out);
  // write stands before && so that it still runs when an earlier sheet failed; with ok first, one
  // failure would skip the rest.
  ok = write(stylesSheet(sheet, Appearance::Dark), beside(out, "-dark")) && ok;
  ok = write(captionsSheet(sheet), beside(out, "-captions")) && ok;
  ok = write(captionPlacesSheet(sheet), beside(out, "-caption-places")) && ok;
  // This sheet sets no caption style itself. The settings still hold segmented, from the last row
  // of captionPlacesSheet, so the order of these calls matters to them.
  ok = write(alwaysOnSheet(sheet, world.app), beside(out, "-always-on")) && ok;
  return ok ? 0 : 1;
}
