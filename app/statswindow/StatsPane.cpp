#include "app/statswindow/StatsPane.h"

#include <algorithm>

#include "app/settings/Localization.h"
#include "app/settings/Status.h"
#include "app/settings/Theme.h"
#include "app/statswindow/OverviewFigures.h"
#include "app/statswindow/QuotaFigures.h"
#include "app/statswindow/RankedEntries.h"
#include "app/statswindow/TaskCards.h"
#include "app/usage/TextPicker.h"
#include "app/widgets/HairlineView.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

constexpr std::int64_t kHeatmapDays = 182;

std::vector<std::string> rangeLabels(const AppSettings& s) {
  std::vector<std::string> out;
  for (TimeRange r : TimeRange::allCases()) out.push_back(r.label(interfaceTexts(s)));
  return out;
}

RangeList listOf(StatsPane::Mode mode) {
  switch (mode) {
    case StatsPane::Mode::day: return RangeList::day;
    case StatsPane::Mode::project: return RangeList::project;
    case StatsPane::Mode::model: return RangeList::model;
    case StatsPane::Mode::task: break;
  }
  return RangeList::task;
}

}  // namespace

StatsPane::StatsPane(WidgetContext& ctx, EventsLog& log, std::string logPath, Calendar calendar)
    : StatsPane(ctx, log, std::move(logPath), std::move(calendar), nullptr) {}

StatsPane::StatsPane(WidgetContext& ctx, EventsLog& log, std::string logPath, Calendar calendar,
                     std::shared_ptr<SerialQueue> readQueue, std::function<void()> giveBackMemory)
    : ctx_(ctx), store_(log, std::move(logPath), ctx.wallClock(), calendar, interfaceTexts(ctx.settings())),
      readQueue_(std::move(readQueue)), giveBackMemory_(std::move(giveBackMemory)),
      loading_(std::make_shared<Label>()),
      rangeSeg_(std::make_shared<SegmentedControl>(rangeLabels(ctx.settings()))),
      divider_(std::make_shared<HairlineView>(ctx.settings())), scroll_(std::make_shared<ScrollView>()),
      page_(std::make_shared<StatsPage>(ctx, calendar)) {
  setFlipped(true);
  layer()->name = "statsPane";
  rangeSeg_->layer()->name = "rangeControl";
  rangeSeg_->setSelectedSegment(range_.rawValue());
  divider_->layer()->name = "rangeDivider";
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  scroll_->setDocumentView(page_);
  loading_->layer()->name = "loading";
  loading_->setText(L(ctx.settings(), "正在读取用量记录…", "Reading usage history…"));
  loading_->setFont(Theme::font(12.5));
  loading_->setTextColor(colors::kTertiaryLabel);
  loading_->setAlignment(TextAlignment::Center);
  loading_->setHidden(true);
  addSubview(rangeSeg_);
  addSubview(divider_);
  addSubview(scroll_);
  addSubview(loading_);
  if (readQueue_) log.setStopFlag(&readShare_->stop);

  // The pane owns the controls, so their actions may hold it plainly.
  rangeSeg_->setAction([this](Control& c) {
    selectRange(TimeRange::fromRaw(static_cast<SegmentedControl&>(c).selectedSegment()).value_or(TimeRange::today));
  });
  page_->modeControl().setAction([this](Control& c) {
    const int i = static_cast<SegmentedControl&>(c).selectedSegment();
    selectMode(i >= 0 && i <= 3 ? static_cast<Mode>(i) : Mode::day);
  });
  // Only the rows near the visible part of the list exist; scrolling makes the others.
  scrolled_ = scroll_->contentView().observeBoundsChanges([this](ClipView&) { page_->list().setNeedsLayout(); });
}

StatsPane::~StatsPane() {
  if (!readQueue_) return;
  // A read under way stops at its next step; its answer finds the pane gone.
  readShare_->stop = true;
  readShare_->generation.fetch_add(1);
  store_.log().setStopFlag(nullptr);
}

void StatsPane::paneDidAppear() {
  shown_ = true;
  if (stale_) update();
}

void StatsPane::paneDidDisappear() {
  shown_ = false;
  loaded_ = false;
  // The whole log's events are needed only while the tab shows.
  if (!readQueue_) {
    store_.drop();
    stale_ = true;
    return;
  }
  // A read under way is no longer wanted: it stops at its next step, so the
  // log's cache is free at once.
  readShare_->generation.fetch_add(1);
  readShare_->stop = true;
  store_.drop();
  stale_ = true;
  showLoading(false);
  // After any read still queued, which may have filled the cache again, the
  // cache goes and the freed pages go back to the system.
  readQueue_->async([&log = store_.log(), give = giveBackMemory_] {
    log.startOver();
    if (give) give();
  });
}

void StatsPane::refresh(const std::optional<UsageSnapshot>& usage) {
  usage_ = usage;
  stale_ = true;
  if (shown_) update();
}

StatsPane::Stamp StatsPane::stamp() const {
  const UsageEvents& events = store_.events();
  return {events.textOwner().get(), events.size(), store_.calendar().startOfDay(ctx_.wallNow())};
}

void StatsPane::update() {
  if (readQueue_) {
    startRead();
    return;
  }
  stale_ = false;
  store_.reload();
  loaded_ = true;
  showFigures();
}

void StatsPane::showFigures() {
  if (stamp() != shownStamp_) {
    applyRange();
    return;
  }
  // Nothing new: the same figures, without the tips the pointer had raised.
  page_->bars().dropHover();
  page_->heatmap().dropHover();
  updateQuota();
}

void StatsPane::startRead() {
  if (reading_) {
    readAgain_ = true;
    return;
  }
  reading_ = true;
  readAgain_ = false;
  stale_ = false;
  if (!loaded_) showLoading(true);
  readShare_->stop = false;
  const std::uint64_t generation = readShare_->generation.load();
  // The work holds the log, the path and the events it has (a snapshot that
  // never changes), never the pane: the answer comes back on the main thread,
  // where it finds out whether the pane still lives. The weak pointer only
  // travels through the queue; it is looked at on the main thread alone.
  readQueue_->async([share = readShare_, generation, &log = store_.log(), path = store_.path(),
                     current = store_.events(), &loop = ctx_.loop(), weak = weak_.weakPtr()] {
    std::optional<EventTimeline> timeline;
    if (share->generation.load() == generation) timeline = StatsStore::read(log, path, current);
    loop.async([weak, generation, timeline = std::move(timeline)]() mutable {
      if (weak) weak->finishRead(generation, std::move(timeline));
    });
  });
}

void StatsPane::finishRead(std::uint64_t generation, std::optional<EventTimeline> timeline) {
  reading_ = false;
  // Closed since: the tab's events were dropped then, and this read goes too.
  if (generation != readShare_->generation.load() || !shown_) {
    if (shown_) startRead();
    return;
  }
  store_.adopt(std::move(timeline));
  loaded_ = true;
  showLoading(false);
  showFigures();
  if (readAgain_) startRead();
}

void StatsPane::showLoading(bool loading) {
  loading_->setHidden(!loading);
  scroll_->setHidden(loading);
}

void StatsPane::selectRange(TimeRange range) {
  range_ = range;
  rangeSeg_->setSelectedSegment(range.rawValue());
  taskPage_ = 0;
  if (shown_ && loaded_) applyRange();
}

void StatsPane::selectMode(Mode mode) {
  mode_ = mode;
  page_->modeControl().setSelectedSegment(static_cast<int>(mode));
  taskPage_ = 0;
  if (shown_ && loaded_) rebuildList();
}

void StatsPane::stepTaskPage(int step) {
  const auto last = static_cast<long long>(taskPages_) - 1;
  taskPage_ = static_cast<std::size_t>(std::clamp(static_cast<long long>(taskPage_) + step, 0LL, last));
  if (shown_ && loaded_) rebuildList();
}

void StatsPane::setCalendar(Calendar calendar) {
  store_.setCalendar(calendar);
  page_->setCalendar(calendar);
  shownStamp_.reset();
  heatmapStamp_.reset();
  quotaStamp_.reset();
  shownQuota_.reset();
  stale_ = true;
  if (shown_) update();
}

void StatsPane::applyRange() {
  const AppSettings& s = ctx_.settings();
  // Totals, chart and list share one pass over the range's events.
  const RangeFigures figures = store_.rangeFigures(range_, listOf(mode_));
  const OverviewFigures f = overviewFigures(figures.totals, store_.previousTotals(range_), range_, s);
  page_->runsCard().configure(f.runs, f.runsDelta);
  page_->doneCard().configure(f.done, f.doneDelta);
  page_->timeCard().configure(f.time, f.timeSub);
  page_->costCard().configure(f.cost, f.costSub);
  page_->barsTitle().setText(tokenBarsTitle(range_, s));
  page_->bars().configure(figures.activity, Status::accent(SessionStatus::working, s));
  const Stamp now = stamp();
  if (heatmapStamp_ != now) {
    heatmap_ = store_.heatmap(kHeatmapDays);
    heatmapStamp_ = now;
  }
  page_->heatmap().configure(heatmap_, Status::accent(SessionStatus::done, s));
  updateQuota();
  showList(figures);
  shownStamp_ = now;
}

void StatsPane::updateQuota() {
  const QuotaFigures q = quotaFigures(usage_, ctx_.wallNow(), store_.calendar(), ctx_.settings());
  if (q.available()) {
    const auto key = std::make_pair(stamp(), *q.resetsAt);
    if (quotaStamp_ != key) {
      quotaDays_ = store_.weekQuotaDays(*q.resetsAt);
      quotaStamp_ = key;
    }
  }
  // The same quota as shown, with no lift to drop: nothing to mark, so a
  // refresh with nothing new leaves the window still.
  ShownQuota shown{q, q.available() ? quotaStamp_ : std::nullopt};
  if (shown == shownQuota_ && !page_->quotaBar().isLifted()) return;
  if (q.available()) page_->quotaBar().configure(quotaDays_, *q.weekPct);
  else page_->quotaBar().setUnavailable();
  page_->quotaPeriod().setText(q.period);
  page_->quotaUsed().configure(q.weekPct);
  shownQuota_ = std::move(shown);
  pageChanged();
}

void StatsPane::rebuildList() {
  RangeFigures figures;
  switch (mode_) {
    case Mode::day: figures.buckets = store_.byDay(range_); break;
    case Mode::project: figures.buckets = store_.byProject(range_); break;
    case Mode::model: figures.buckets = store_.byModel(range_); break;
    case Mode::task: figures.tasks = store_.sessions(range_); break;
  }
  showList(figures);
}

void StatsPane::showList(const RangeFigures& figures) {
  const AppSettings& s = ctx_.settings();
  DistributionList& list = page_->list();
  page_->distributionCaption().setText(mode_ == Mode::task ? L(s, "按时间倒序", "Newest first")
                                                           : L(s, "数值 = Token 用量", "Values are token usage"));
  switch (mode_) {
    case Mode::day: list.showRanked(rankedEntries(figures.buckets, true)); break;
    case Mode::project:
    case Mode::model: list.showRanked(rankedEntries(figures.buckets, false)); break;
    case Mode::task: {
      const TaskRuns& runs = figures.tasks;
      const TaskPage page = TaskPage::of(runs.size(), taskPage_);
      taskPage_ = page.page;
      taskPages_ = page.pages;
      // One read of the page's titles; the cards keep their texts.
      std::vector<TaskCardTexts> cards;
      for (const TaskRun& task : runs.page(page.first, page.last)) cards.push_back(taskCardTexts(task));
      list.showTasks(std::move(cards), page, [this](int step) { stepTaskPage(step); });
      break;
    }
  }
  pageChanged();
}

void StatsPane::pageChanged() {
  page_->setNeedsLayout();
  setNeedsLayout();
}

void StatsPane::layout() {
  View::layout();
  const Size size = bounds().size;
  const double pad = Theme::pad;
  const double segH = std::max(SegmentedControl::kHeight, rangeSeg_->intrinsicContentSize().height);
  rangeSeg_->setFrame(Rect::make(pad, pad, std::max(0.0, size.width - 2 * pad), segH));
  const double dividerY = pad + segH + 12;
  divider_->setFrame(Rect::make(0, dividerY, size.width, 1));
  const double scrollY = dividerY + 1;
  scroll_->setFrame(Rect::make(0, scrollY, size.width, std::max(0.0, size.height - scrollY)));
  // Overlay scrollers take no room: the page is as wide as the pane.
  const double width = size.width;
  page_->setFrameSize({width, page_->contentHeight(width)});
  const double loadingH = loading_->intrinsicContentSize().height;
  loading_->setFrame(Rect::make(pad, scrollY + 40, std::max(0.0, size.width - 2 * pad), loadingH));
}

}  // namespace gp
