#pragma once
// The publish half of a refresh: the newest scan's rows reach every consumer
// on the main thread, through the steps below, each by name and in the
// order they run. The transform runs first; its result is the published
// rows. Then every observer gets those rows. Last, the lists render: the
// published rows with the overlay laid over them.
//
// The way of a status from a hook file to a drawn row, hop by hop:
// StateWatchers (inotify) → RefreshPipeline::refresh → the scan queue
// (ScanWork::scan) → RefreshPipeline's publish callback, which is
// AppController::applyScan → PublishPipeline::publish → the steps below →
// `lists`, which is AppController::renderLists → ShellServices::renderRows,
// in the program AppShell::renderRows → WindowRouting::renderRows, which
// reloads the popover's and the main window's lists.
//
// The app controller composes it once (AppController::composePublishing).
// Main thread only.
#include <functional>
#include <vector>

#include "app/core/PublishObserver.h"
#include "app/core/RowTransform.h"

namespace gp {

class PublishPipeline {
 public:
  using Rows = std::vector<SessionRow>;
  using Step = std::function<void(const Rows& rows)>;
  using Render = std::function<void(const Rows& shown)>;

  // Every object named here must outlive the pipeline. The interfaces name
  // in a comment what the program hands in (the core's tests hand in
  // stand-ins, tests/support/standins).
  struct Steps {
    // The transform: "seen" and the user's order (Acknowledgements); its
    // result is the published rows, which every observer below reads.
    RowTransform& acknowledgements;
    // The observers, in this order.
    // FocusRingService: FocusRingLink, the always-on rings and the live caption.
    PublishObserver& focusRing;
    Step projectHistory;  // AppController::recordProjects, before the projects without sessions
    Step usageSnapshot;   // AppController::reloadUsage, before the lists show it
    // ShellServices: AppShell's status capsule.
    PublishObserver& capsule;
    Step capsuleTick;  // AppController::keepTicking: the pulse's timer, kept only while a row works
    // SessionChangeLog: the "GP session:" lines.
    PublishObserver& changeLog;
    // AttentionServices: Attention, whose own steps run the transitions
    // (toasts, ring flashes) before the automatic jumps, and the reaction to
    // a focused terminal before the "checking" marks are pruned.
    PublishObserver& attention;
    // Laid over the published rows for the lists only ("checking",
    // CheckingMarks), so a mark entered during this publish shows in it. It
    // must not change its own state when applied: the lists may render again.
    RowTransform& checking;
    // Last: the lists (AppController::renderLists).
    Render lists;
  };

  explicit PublishPipeline(Steps steps) : steps_(std::move(steps)) {}
  PublishPipeline(const PublishPipeline&) = delete;
  PublishPipeline& operator=(const PublishPipeline&) = delete;

  // One publish: the transform, the observers, the lists.
  void publish(Rows rows);
  // The lists again from the last published rows (an overlay changed). Does
  // nothing while a publish runs: that publish renders last.
  void renderAgain();

  const Rows& rows() const { return rows_; }
  Rows displayRows() const;

 private:
  Steps steps_;
  Rows rows_;
  bool publishing_ = false;
};

}  // namespace gp
