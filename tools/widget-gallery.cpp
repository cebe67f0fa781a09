// Renders the widget kit into one PNG so a person can look at it: every
// widget in every status, in both themes, light and dark, and the looping
// animations sampled at a few media times.
//
//   widget-gallery [output.png]        (default: widget-gallery.png)
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/widgets/AgentBadge.h"
#include "app/widgets/AppIcon.h"
#include "app/widgets/AgentCell.h"
#include "app/widgets/BottomTabBar.h"
#include "app/widgets/CapsuleLabel.h"
#include "app/widgets/ContextBarView.h"
#include "app/widgets/CrispTextLayer.h"
#include "app/widgets/DiscButton.h"
#include "app/widgets/GlassButton.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/GroupCard.h"
#include "app/widgets/HeaderStatsView.h"
#include "app/widgets/HiddenBar.h"
#include "app/widgets/SectionPill.h"
#include "app/widgets/SegmentedPill.h"
#include "app/widgets/SquareToggle.h"
#include "app/widgets/StatusDot.h"
#include "app/widgets/Surfaces.h"
#include "app/widgets/TextButton.h"
#include "app/widgets/UsageMetricsView.h"
#include "app/widgets/UsageText.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MemoryWindowServer.h"
#include "platform/ui/ToolTipPanel.h"
#include "tools/WidgetWorld.h"
#include "platform/ui/SystemColors.h"

using namespace gp;

namespace {

using S = SessionStatus;
// This order is the left-to-right order of the dots and capsules in each panel.
const std::vector<SessionStatus> kStatuses{S::needs,  S::working, S::checking, S::paused,
                                          S::done,   S::idle,    S::seen};
constexpr double kPanelWidth = 760;
constexpr double kScale = 2;

// Lays views out top-down in rows; finish() turns the distances from the
// top into the container's own coordinates (y up).
class Flow {
 public:
  Flow(View& parent, double x, double y) : parent_(parent), x0_(x), x_(x), y_(y) {}

  // Records the place measured from the top and attaches the view at once, but leaves its frame
  // unset until finish(). There is no automatic wrapping: a row runs on past the panel's edge
  // unless the caller starts a new one. The gap is the space after this view.
  void add(const std::shared_ptr<View>& v, Size size, double gap = 10) {
    placed_.push_back({v, Rect::make(x_, y_, size.width, size.height)});
    parent_.addSubview(v);
    x_ += size.width + gap;
    rowHeight_ = std::max(rowHeight_, size.height);
  }
  // Flips each recorded rectangle against the final height, which is known only after the last
  // add(). In a container 100 high, a view 20 high placed 14 from the top ends at 34, so its frame
  // starts at y = 66.
  void finish(double height) {
    for (auto& [v, r] : placed_) v->setFrame(Rect::make(r.minX(), height - r.maxY(), r.width(), r.height()));
  }
  // Takes the view's own size, after a layout pass so that the size reflects its current content;
  // configure the view before adding it. A bare number as second argument is the gap, not a size.
  void add(const std::shared_ptr<View>& v, double gap = 10) {
    v->layoutSubtreeIfNeeded();
    add(v, v->intrinsicContentSize(), gap);
  }
  // Moves below the tallest view of the row. Called on an empty row it adds only the gap, so
  // newline(8) followed by newline() leaves 20 points in all.
  void newline(double gap = 12) {
    y_ += rowHeight_ + gap;
    x_ = x0_;
    rowHeight_ = 0;
  }
  // The bottom of the current row without a gap; just after newline() it includes that gap.
  double y() const { return y_ + rowHeight_; }

 private:
  View& parent_;
  double x0_, x_, y_;
  double rowHeight_ = 0;
  std::vector<std::pair<std::shared_ptr<View>, Rect>> placed_;
};

std::shared_ptr<Label> caption(const std::string& text, double size = 11, FontWeight w = FontWeight::Semibold) {
  auto l = std::make_shared<Label>(text);
  l->setFont(Theme::font(size, w));
  l->setTextColor(colors::kSecondaryLabel);
  return l;
}

SessionRow row(SessionStatus status) {
  SessionRow r;
  r.status = status;
  return r;
}

// Times are relative to now, in seconds. A running agent started 340 seconds ago and has an end of
// 0; a finished one ended 20 seconds ago, so it ran for 320. The context figures, 64,000 of
// 200,000, make 32 percent.
AgentInfo agent(const std::string& type, const std::string& desc, bool running, double now) {
  AgentInfo a;
  a.id = desc;
  a.type = type;
  a.desc = desc;
  a.start = now - 340;
  a.end = running ? 0 : now - 20;
  a.tokens = 48'200;
  a.step = "Reading src/app";
  a.model = running ? "sonnet" : "";
  a.ctxTokens = 64'000;
  a.ctxLimit = 200'000;
  return a;
}

// One theme in one appearance: every widget, laid out on the theme's base.
std::shared_ptr<View> buildPanel(WidgetContext& ctx, AppSettings& settings, const std::string& theme,
                                 Appearance appearance) {
  // Changes the settings shared by all panels and does not restore them. It has to come before the
  // pane is built, because the corner radius on the next line is read from the settings.
  settings.applyTheme(theme);
  auto panel = std::make_shared<OpaquePane>(settings, Theme::windowRadius(settings));
  panel->setAppearance(appearance);
  // The height is provisional; the real one is set at the end, once the rows have been laid out.
  panel->setFrameSize({kPanelWidth, 1000});
  // Content starts 18 points from the left and 14 from the top. Views that span the panel use
  // kPanelWidth - 36, which is 724, to keep the same margin on the right.
  Flow f(*panel, 18, 14);
  f.add(caption(theme + (isDark(appearance) ? " · dark" : " · light"), 14, FontWeight::Bold));
  f.newline();

  // Dots: full size, the settings cards' sizes and the header's compact ones.
  for (double d : {14.0, 11.0}) {
    for (const auto& s : kStatuses) {
      auto dot = std::make_shared<StatusDot>(ctx, d, false);
      dot->apply(s);
      f.add(dot, {d, d}, 22);
    }
  }
  for (const auto& s : kStatuses) {
    auto dot = std::make_shared<StatusDot>(ctx, 10, true);
    dot->apply(s);
    f.add(dot, {10, 10}, 12);
  }
  f.newline();
  // Capsules in both languages.
  for (prefs::Language lang : {prefs::Language::en, prefs::Language::zh}) {
    // The label is looked up while this language is set, so the switch must come before the
    // capsules of its row are configured.
    settings.setLanguage(lang);
    for (const auto& s : kStatuses) {
      auto cap = std::make_shared<CapsuleLabel>(ctx);
      cap->configure(s, Status::label(s, settings));
      f.add(cap, 6);
    }
    f.newline(8);
  }
  // The loop ends in Chinese; going back to English keeps that from reaching the widgets
  // configured further down.
  settings.setLanguage(prefs::Language::en);
  f.newline();

  // The usage header, wide and collapsed.
  UsageSnapshot usage;
  usage.sessionPct = 42;
  // Two hours and a quarter from now, 8,100 seconds; the weekly reset below is three days and five
  // hours away. Both follow the world's clock, so the remaining time does not depend on the day
  // the tool runs.
  usage.sessionResetsAt = ctx.wallNow() + 2 * 3600 + 900;
  usage.weekPct = 83;
  usage.weekResetsAt = ctx.wallNow() + 3 * 86400 + 5 * 3600;
  auto header = std::make_shared<HeaderStatsView>(ctx, false);
  header->update({row(S::needs), row(S::working), row(S::working), row(S::checking), row(S::done), row(S::seen)}, usage);
  f.add(header, {kPanelWidth - 36, header->intrinsicContentSize().height});
  f.newline();
  auto compact = std::make_shared<HeaderStatsView>(ctx, true);
  compact->update({}, usage);
  f.add(compact, {260, compact->intrinsicContentSize().height}, 24);
  auto bar = std::make_shared<HiddenBar>(ctx);
  bar->update(3);
  f.add(bar, {200, HiddenBar::barHeight}, 10);
  auto undo = std::make_shared<HiddenBar>(ctx);
  undo->showUndo("glimmer", "/src/glimmer", true);
  f.add(undo, {230, HiddenBar::barHeight});
  f.newline();

  // A grouped card: header band, a session row, two agent rows, a last row.
  // Views inside are unflipped, so slices are placed from the top down by
  // their distance from the bottom.
  const double cardW = 470;
  // Must equal the sum of the heights passed to place() below: band, session row, two agent rows
  // and last row. Adding or resizing a slice without changing this leaves a gap at the bottom or
  // pushes the last slice below zero.
  const double stackH = 34 + Theme::rowHeight + 2 * Theme::agentRowHeight + 40;
  auto stack = std::make_shared<View>();
  double top = 0;
  // Each call uses up height from the top, so the order of calls is the order on screen. The
  // 34-point band gets y = stackH - 34; by the last slice top has reached stackH - 40, and its y
  // is 0.
  auto place = [&](const std::shared_ptr<View>& v, double x, double w, double h) {
    v->setFrame(Rect::make(x, stackH - top - h, w, h));
    stack->addSubview(v);
    top += h;
  };
  // Cards are inset 18 points on both sides, which makes them 434 wide, whereas the agent cells
  // are placed directly at the full 470. The card is returned so that children can be added in its
  // own coordinates.
  auto slice = [&](SliceRole role, bool band, bool topDivider, double h, SessionStatus status) {
    auto card = std::make_shared<GroupCard>(ctx);
    card->configure(role, band, topDivider, false, false);
    card->setAccent(status);
    place(card, 18, cardW - 36, h);
    return card;
  };
  auto band = slice(SliceRole::top, true, false, 34, S::needs);
  auto title = caption("glimmerpod", 13, Theme::groupTitleWeight(settings));
  title->setFrame(Rect::make(14, 9, 120, 16));
  band->addSubview(title);
  auto sessionRow = slice(SliceRole::middle, false, false, Theme::rowHeight, S::needs);
  auto dot = std::make_shared<StatusDot>(ctx, 11, false);
  dot->apply(S::needs);
  dot->setFrame(Rect::make(16, 27, 11, 11));
  sessionRow->addSubview(dot);
  auto name = caption("Refactor the widget kit", 12.5, FontWeight::Semibold);
  name->setTextColor(colors::kLabel);
  name->setFrame(Rect::make(40, 34, 220, 18));
  sessionRow->addSubview(name);
  auto metrics = std::make_shared<UsageMetricsView>(ctx);
  metrics->configure(UsageText::usageText(settings, 3725, 182'000), 64, "Opus", true);
  metrics->setFrame(Rect::make(40, 14, 260, 16));
  sessionRow->addSubview(metrics);
  auto badge = std::make_shared<AgentBadge>(ctx);
  badge->configure(2, true);
  // The width comes from the content, so the badge has to be configured before its frame is set.
  badge->setFrame(Rect::make(330, 21, badge->intrinsicContentSize().width, 22));
  sessionRow->addSubview(badge);
  auto ctxBar = std::make_shared<ContextBarView>(settings);
  ctxBar->setFrame(Rect::make(40, 5, 200, 3));
  ctxBar->configure(64);
  sessionRow->addSubview(ctxBar);
  const double now = ctx.wallNow();
  // One running agent and one finished agent, with the two flags swapped between them, so both
  // forms of the cell are drawn.
  for (int i = 0; i < 2; ++i) {
    auto cell = std::make_shared<AgentCell>(ctx, "agent");
    cell->configure(i == 0 ? agent("worker-explore", "Survey the layout code", true, now)
                           : agent("general-purpose", "", false, now),
                    S::needs, "Opus", i == 0, i == 1, false);
    place(cell, 0, cardW, Theme::agentRowHeight);
  }
  slice(SliceRole::bottom, false, true, 40, S::needs);
  // The size is given explicitly because the stack is a plain view whose slices were placed by
  // hand.
  f.add(stack, {cardW, stackH}, 16);

  // Lifted slices beside it, a plain card and crisp text.
  auto side = std::make_shared<View>();
  auto lifted = std::make_shared<GroupCard>(ctx);
  // Measured from the top of the column, this card covers 6 to 52, the glass card 72 to 162 and
  // the crisp text 180 to 204. They hang from stackH, so they stay level with the top of the
  // grouped card if its height changes.
  lifted->setFrame(Rect::make(10, stackH - 52, 220, 46));
  lifted->setHover(HoverLift::card, std::nullopt, std::nullopt, false);
  side->addSubview(lifted);
  auto glass = std::make_shared<GlassCard>(ctx);
  glass->setFrame(Rect::make(10, stackH - 162, 220, 90));
  auto text = caption("GlassCard · 卡片", 12);
  text->setFrame(Rect::make(14, 58, 190, 18));
  glass->addSubview(text);
  side->addSubview(glass);
  // The crisp text is a layer, not a view, so it needs a host view to take part in the layout. Its
  // appearance is passed in directly when the style is set.
  auto crispHost = std::make_shared<View>(Rect::make(10, stackH - 204, 220, 24));
  auto crisp = CrispTextLayer::create();
  crisp->setStyle(Theme::rounded(15, FontWeight::Bold), colors::kLabel, appearance);
  crisp->setText("Crisp text · 清晰文字");
  crisp->setFrame(Rect::make(0, 0, 220, 22));
  crispHost->layer()->addSublayer(crisp);
  side->addSubview(crispHost);
  f.add(side, {240, stackH});
  f.newline(16);

  // Buttons and the tab bar.
  auto disc = std::make_shared<DiscButton>(ctx);
  f.add(disc, 8);
  auto open = std::make_shared<DiscButton>(ctx);
  open->configure(true);
  f.add(open, 16);
  auto pin = std::make_shared<GlassButton>(ctx, "pin", nullptr);
  f.add(pin, {30, 30}, 8);
  f.add(std::make_shared<SegmentedPill>(ctx, std::vector<std::shared_ptr<GlassButton>>{
                                                 std::make_shared<GlassButton>(ctx, "pin.fill", nullptr),
                                                 std::make_shared<GlassButton>(ctx, "xmark", nullptr),
                                                 std::make_shared<GlassButton>(ctx, "plus", nullptr)}),
        16);
  auto warn = std::make_shared<TabItemButton>(ctx, "exclamationmark.triangle", "Permission", 0);
  warn->setWarn(true);
  f.add(warn, 8);
  for (int pct : {20, 60, 95}) {
    auto b = std::make_shared<ContextBarView>(settings);
    b->setFrameSize({60, 4});
    b->configure(pct);
    f.add(b, {60, 4}, 8);
  }
  f.newline();
  auto tabs = std::make_shared<BottomTabBar>(ctx);
  tabs->select(2);
  f.add(tabs, {kPanelWidth - 36, BottomTabBar::kHeight});
  f.newline(14);

  // The Settings page's small controls: section pills, the permission box,
  // the link-like button and a note that wraps.
  for (int i = 0; i < 2; ++i) {
    auto pill = std::make_shared<SectionPill>(ctx, i == 0 ? "Sounds" : "提示音", i);
    pill->setOn(i == 0);
    f.add(pill, {96, SectionPill::kHeight}, 8);
  }
  for (bool granted : {false, true}) {
    auto box = std::make_shared<SquareToggle>("Granted");
    box->setGranted(granted);
    f.add(box, 8);
  }
  f.add(std::make_shared<TextButton>(ctx, "Restore"), 16);
  auto note = std::make_shared<WrappingLabel>("A note that wraps to the width it is given and grows taller instead.");
  note->setFont(Theme::font(11.5));
  note->setTextColor(colors::kSecondaryLabel);
  // The height depends on the width at which the text wraps, so both uses of 220 must change
  // together, and the font must be set before measuring.
  f.add(note, {220, note->heightForWidth(220)});
  f.newline(14);

  // The last newline(14) left an empty row, so f.y() already includes 14 points of bottom margin,
  // matching the top. The panel and finish() must get the same height, or the content shifts up or
  // down inside the panel.
  panel->setFrameSize({kPanelWidth, f.y()});
  f.finish(f.y());
  return panel;
}

// The looping motions (and one entrance) at a few media times, with the
// subject on the left and the time since the loops' start along the top.
Image animationStrip(WidgetContext& ctx, AppSettings& settings, ManualScheduler& loop) {
  settings.applyTheme("default");
  const std::vector<double> times{0, 0.15, 0.3, 0.6, 0.9, 1.2, 1.6};
  // A subject with entrance set is first shown in another status and then switched, so its samples
  // follow the change and not the running loops.
  struct Subject {
    std::string name;
    SessionStatus status;
    bool compact;
    bool entrance;
  };
  const std::vector<Subject> subjects{{"working", S::working, false, false},
                                      {"working, compact", S::working, true, false},
                                      {"needs", S::needs, false, false},
                                      {"checking", S::checking, false, false},
                                      {"paused", S::paused, false, false},
                                      {"done, entrance", S::done, false, true}};
  // Names take the left 130 points and times the top 24. Seven times and six subjects give a strip
  // of 130 + 7 × 56 + 10 = 532 by 24 + 6 × 56 = 360 points.
  const double cell = 56, d = 18, left = 130, head = 24;
  const Size size{left + cell * times.size() + 10, head + cell * subjects.size()};
  std::vector<std::pair<Rect, Image>> tiles;
  for (size_t r = 0; r < subjects.size(); ++r) {
    const Subject& s = subjects[r];
    auto dot = std::make_shared<StatusDot>(ctx, d, s.compact);
    // Each row has its own key, and the entrance row passes the same key to both apply() calls, so
    // the two statuses belong to one subject.
    const std::string key = "strip-" + std::to_string(r);
    if (s.entrance) {
      dot->apply(S::needs, key);
      // Five seconds separate the first status from the second, so the samples do not catch the
      // dot still arriving in its first status.
      loop.advance(5);
    }
    dot->apply(s.status, key);
    // Loops are timed from the shared epoch, the entrance from the moment its status was applied.
    // The start must therefore be read after apply() and the advance before it.
    const double start = s.entrance ? loop.now() : ctx.motion().epoch();
    for (size_t c = 0; c < times.size(); ++c) {
      // Rendered inside a larger view, so the sonar ring and the eye fit.
      auto frame = std::make_shared<View>(Rect::make(0, 0, cell, cell));
      frame->setBackgroundColor(Theme::baseFill(settings));
      // One dot serves the whole row, keeping the state that apply() gave it. It leaves the
      // previous cell before it joins the next; the earlier picture is already an image and is not
      // affected.
      dot->removeFromSuperview();
      // Centred: (56 - 18) / 2 leaves 19 points on every side for what is drawn outside the dot.
      dot->setFrame(Rect::make((cell - d) / 2, (cell - d) / 2, d, d));
      frame->addSubview(dot);
      // The tile's place counts down from the top of the strip: row 1, column 2 lands at x = 130 +
      // 112 = 242 and y = 24 + 56 = 80. The snapshot takes the media time as an argument, so the
      // loop need not advance between columns.
      tiles.push_back({Rect::make(left + cell * c, head + cell * r, cell, cell),
                        frame->snapshot(start + times[c], kScale)});
    }
  }
  const TextStyle style{Theme::font(11, FontWeight::Medium), Color::white(0.35)};
  return Image::drawn(size, kScale, [&](Painter& p) {
    p.fillRect(Rect::ofSize(size), Color::white(1));
    for (const auto& [rect, image] : tiles) p.drawImage(image, rect);
    for (size_t c = 0; c < times.size(); ++c) {
      char t[16];
      // The longest label here, such as "+1.60s", needs seven bytes with its terminator, well
      // within the buffer.
      std::snprintf(t, sizeof t, "+%.2fs", times[c]);
      p.drawText(TextLayout(t, style), {left + cell * c + 10, 6});
    }
    for (size_t r = 0; r < subjects.size(); ++r)
      p.drawText(TextLayout(subjects[r].name, style), {12, head + cell * r + cell / 2 - 7});
  });
}

// Tooltips as the pointer shows them: a short one and one that wraps, on
// the light and the dark desktop.
Image toolTipStrip(Application& app) {
  const std::vector<std::string> tips{
      "Resets at 17:00",
      "Weekly allowance: 83% used. It resets on Monday at 09:00, and the session window every five hours."};
  std::vector<std::pair<Rect, Image>> tiles;
  const double gap = 16;
  double x = gap, height = 0;
  for (Appearance a : {Appearance::Light, Appearance::Dark}) {
    for (const std::string& text : tips) {
      // The panel lives for one turn of the loop only; what is kept is the rendered image.
      ToolTipPanel tip(app);
      tip.setWindowAppearance(a);
      tip.setText(text);
      Image img = tip.render({}, kScale);
      Size size = img.size();
      tiles.push_back({Rect::make(x, gap, size.width, size.height), img});
      x += size.width + gap;
      height = std::max(height, size.height);
    }
  }
  // x starts at one gap and moves a gap past each tile, so it already includes both outer margins.
  const double width = x;
  height += 2 * gap;
  return Image::drawn({width, height}, kScale, [&](Painter& p) {
    // The backgrounds meet at half the width, which works because both appearances show the same
    // texts. If the light tips with their gaps take S points, the last one ends at S, the first
    // dark one starts at S + 16, and the halves meet at S + 8. A tip added for one appearance only
    // would break this.
    p.fillRect(Rect::make(0, 0, width / 2, height), Color::white(0.93));
    p.fillRect(Rect::make(width / 2, 0, width / 2, height), Color::white(0.12));
    for (const auto& [rect, image] : tiles) p.drawImage(image, rect);
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "widget-gallery.png";
  WidgetWorld world;
  ManualScheduler& loop = world.loop;
  AppSettings& settings = world.settings;
  world.app.setApplicationIconImage(appIconImage());
  WidgetContext& ctx = world.ctx;
  (void)ctx.motion().epoch();
  loop.advance(10);

  std::vector<Image> panels;
  // Theme outside, appearance inside: the sheet below relies on each light panel being followed by
  // the dark one of the same theme.
  for (const char* theme : {"default", "clay"}) {
    for (Appearance a : {Appearance::Light, Appearance::Dark}) {
      auto panel = buildPanel(ctx, settings, theme, a);
      // Taken before the next buildPanel() changes the theme in the shared settings. All panels
      // use the same moment, 0.45 seconds into the loops, so they can be compared with each other.
      panels.push_back(panel->snapshot(ctx.motion().epoch() + 0.45, kScale));
    }
  }
  // Comes after the panels because it sets the theme back to "default" and moves the clock
  // forward.
  Image strip = animationStrip(ctx, settings, loop);
  Image tips = toolTipStrip(world.app);

  const double gap = 20;
  // The first panel's width can stand for all, since each is kPanelWidth wide: 2 × 760 + 3 × 20 =
  // 1,580.
  double width = 2 * panels[0].size().width + 3 * gap;
  double height = gap;
  // Adds up the same steps as y in the drawing code below, so a new row or strip must be entered
  // in both places. Panels are read in pairs, so their number must be even.
  for (size_t i = 0; i < panels.size(); i += 2)
    height += std::max(panels[i].size().height, panels[i + 1].size().height) + gap;
  height += strip.size().height + gap;
  height += tips.size().height + gap;
  Image sheet = Image::drawn({width, height}, kScale, [&](Painter& p) {
    p.fillRect(Rect::make(0, 0, width, height), Color::white(0.82));
    double y = gap;
    for (size_t i = 0; i < panels.size(); i += 2) {
      p.drawImage(panels[i], Rect{{gap, y}, panels[i].size()});
      // The dark panel starts after the margin, the light panel and one more gap, at 20 + 760 + 20
      // = 800.
      p.drawImage(panels[i + 1], Rect{{2 * gap + panels[i].size().width, y}, panels[i + 1].size()});
      y += std::max(panels[i].size().height, panels[i + 1].size().height) + gap;
    }
    p.drawImage(strip, Rect{{gap, y}, strip.size()});
    y += strip.size().height + gap;
    p.drawImage(tips, Rect{{gap, y}, tips.size()});
  });
  // A failed write ends with status 1 and a message on stderr; the path is printed to stdout only
  // on success.
  if (auto written = sheet.writePng(out); !written) {
    std::fprintf(stderr, "widget-gallery: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s\n", out.c_str());
  return 0;
}
