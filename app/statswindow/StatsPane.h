#pragma once
// The Stats tab: a range control (today, this week, this month, all) over a
// scrolling page of usage statistics read from the events log that session
// discovery already keeps (no second parse of the log). The range decides the
// overview cards, the token bars and the distribution list; the quota bar
// always shows the snapshot's quota week and the heatmap the last 182 days.
//
// The pane works only while its tab is in view: each reload then takes the
// log's new lines and recomputes the page; out of view a reload only keeps
// the snapshot, and coming into view brings the page up to date. A reload
// that finds no new events on the same day keeps the figures it has (they
// depend on nothing else) and only drops the tips and renews the countdown;
// a range switch recomputes what depends on the range alone. Main thread
// only.
//
// With a read queue, the log is read there: the first read of a large log
// takes a good part of a second, and the window keeps drawing meanwhile. The
// tab shows "loading" until its first read arrives; later reads keep the old
// figures until the new ones come. A read that arrives after the tab closed
// is thrown away, and closing stops a read under way at its next step.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/statswindow/QuotaFigures.h"
#include "app/statswindow/StatsPage.h"
#include "app/usage/StatsStore.h"
#include "app/widgets/TabPane.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Subscription.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/View.h"

namespace gp {

class StatsPane : public View, public TabPane {
 public:
  // The list's modes, in the order of the mode control's segments.
  enum class Mode { day, project, model, task };

  // `log` is the reader session discovery uses, with the log at `logPath`;
  // both must outlive the pane.
  StatsPane(WidgetContext& ctx, EventsLog& log, std::string logPath, Calendar calendar);
  // Reading on `readQueue`; after the tab closes, `giveBackMemory` runs
  // there too (the freed events' pages go back to the system).
  StatsPane(WidgetContext& ctx, EventsLog& log, std::string logPath, Calendar calendar,
            std::shared_ptr<SerialQueue> readQueue, std::function<void()> giveBackMemory = {});
  ~StatsPane() override;

  // TabPane
  View& paneView() override { return *this; }
  void paneDidAppear() override;
  void paneDidDisappear() override;
  void refresh(const std::optional<UsageSnapshot>& usage) override;
  Size minimumSize() const override { return {420, 360}; }
  bool isShown() const { return shown_; }
  // True while a read runs on the read queue.
  bool isReading() const { return reading_; }

  // What the range and mode controls do (and the pager's steps).
  void selectRange(TimeRange range);
  void selectMode(Mode mode);
  void stepTaskPage(int step);
  TimeRange range() const { return range_; }
  Mode mode() const { return mode_; }
  std::size_t taskPage() const { return taskPage_; }

  // A changed time zone: later figures use this calendar.
  void setCalendar(Calendar calendar);

  void layout() override;

 private:
  // What the figures on the page were computed from: the events (their
  // list and how many) and the day.
  struct Stamp {
    const void* events = nullptr;
    std::size_t count = 0;
    double day = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const;
  void update();
  // Reads on the queue and comes back to finishRead on the main thread.
  void startRead();
  void finishRead(std::uint64_t generation, std::optional<EventTimeline> timeline);
  void showFigures();
  void showLoading(bool loading);
  void applyRange();
  void updateQuota();
  // The list of the current mode from its own query, or from figures
  // already computed with the rest of the range.
  void rebuildList();
  void showList(const RangeFigures& figures);
  void pageChanged();

  WidgetContext& ctx_;
  StatsStore store_;
  // What the read queue's work shares with the pane: the stop flag the log
  // watches, and which read is still wanted (a close makes earlier ones stale).
  struct ReadShare {
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> generation{0};
  };
  std::shared_ptr<SerialQueue> readQueue_;
  std::function<void()> giveBackMemory_;
  std::shared_ptr<ReadShare> readShare_ = std::make_shared<ReadShare>();
  bool reading_ = false;
  bool readAgain_ = false;  // a reload came while reading
  Mode mode_ = Mode::day;
  TimeRange range_ = TimeRange::today;
  std::size_t taskPage_ = 0;
  std::size_t taskPages_ = 1;
  std::optional<UsageSnapshot> usage_;
  bool shown_ = false;
  bool stale_ = true;  // the page does not show the latest reload yet
  bool loaded_ = false;  // the store holds a read made since the tab showed
  std::optional<Stamp> shownStamp_;
  // The heatmap and the quota week do not depend on the range.
  std::optional<Stamp> heatmapStamp_;
  std::vector<DayTokens> heatmap_;
  std::optional<std::pair<Stamp, double>> quotaStamp_;
  std::vector<DayTokens> quotaDays_;
  // What the quota's views show: its figures and the week's days they came from.
  struct ShownQuota {
    QuotaFigures figures;
    std::optional<std::pair<Stamp, double>> week;
    bool operator==(const ShownQuota&) const = default;
  };
  std::optional<ShownQuota> shownQuota_;

  std::shared_ptr<Label> loading_;
  std::shared_ptr<SegmentedControl> rangeSeg_;
  std::shared_ptr<View> divider_;
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<StatsPage> page_;
  Subscription scrolled_;
  // Last, so it dies first. A read's answer checks it back on the main thread,
  // never on the read queue.
  WeakPtrFactory<StatsPane> weak_{this};
};

}  // namespace gp
