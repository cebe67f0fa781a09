/*
 * Decides what a session row shows, as plain values worked out from the row, the settings and the
 * wall time, without touching a view. The plan's make calls titleText and stepLine and then
 * settles the usage text, gauge, agents and pill. The render key calls stepLine too, so a change
 * to its text also changes when rows are rebuilt.
 */
#include "app/shell/SessionRowPlan.h"

#include <cmath>

#include "app/settings/Localization.h"
#include "app/shell/ChildCellText.h"
#include "app/widgets/UsageFormat.h"
#include "app/widgets/UsageText.h"

namespace gp {

std::string SessionRowPlan::titleText(const SessionRow& row, Lang lang) {
  if (!row.taskTitle.empty()) return row.taskTitle;
  if (row.status == SessionStatus::idle) return L(lang, "空闲", "Idle");
  return L(lang, "会话 " + row.seqLabel(), "Session " + row.seqLabel());
}

std::string SessionRowPlan::stepLine(const SessionRow& row, const AppSettings& settings, double wallNow) {
  if (!settings.showStepLabel() || row.isDesktop) return {};
  // The agents-only marker counts as no step, which lets the background-shell line take its place;
  // a real step always wins over that line.
  std::string s = row.step == kAgentsOnlyStep ? std::string() : row.step;
  if (!s.empty() || row.bgShells <= 0) return s;
  const std::string n = std::to_string(row.bgShells);
  std::string suffix;
  if (row.bgShellsSince > 0) {
    // Whole seconds, never below 0 if the start lies ahead of the clock: a start of 100 and a time
    // of 175.6 give 75.
    const double elapsed = std::max(0.0, std::floor(wallNow - row.bgShellsSince));
    suffix = " · " + UsageFormat::fmtDur(static_cast<std::int64_t>(elapsed));
  }
  return L(settings.effectiveLang(), "后台命令 · " + n + " 个 shell 运行中" + suffix,
           "Background · " + n + " shell" + (row.bgShells == 1 ? "" : "s") + " running" + suffix);
}

SessionRowPlan SessionRowPlan::make(const SessionRow& row, const AppSettings& s, double wallNow) {
  SessionRowPlan p;
  p.title = titleText(row, s.effectiveLang());
  p.step = stepLine(row, s, wallNow);
  // An idle row without background shells may have a step text, but it is not shown.
  p.showStep = !p.step.empty() && (row.status == SessionStatus::working || row.bgShells > 0);

  if (row.isDesktop) {
    p.meta = ChildCellText::desktopMetaText(row.status, s);
    p.freeMeta = true;
  } else if (row.status == SessionStatus::idle && row.taskTitle.empty()) {
    p.idleLayout = true;
  } else {
    // An idle row with a title but no work time or tokens stays false, and so gets no percentage
    // and no model name below.
    p.always = row.workSec > 0 || row.ctxTokens > 0 || row.status != SessionStatus::idle;
    p.meta = UsageText::usageText(s, row.workSec, row.ctxTokens, p.always);
  }
  if (!p.idleLayout && s.sortMode() == AppSettings::SortMode::status)
    p.meta = ChildCellText::prefixProject(row.projectName(), p.meta, s);

  // -1 means no figure; the gauge tests below take 0 as a real value.
  p.pct = p.always ? static_cast<int>(row.ctxPct()) : -1;
  if (s.contextGaugeStyle() == AppSettings::ContextGaugeStyle::bar) {
    // In the bar style the percent text gives way to a step line, while the bar itself stays.
    p.showPctText = p.pct >= 0 && !p.showStep;
    p.showBar = p.pct >= 0;
  }
  p.model = p.always || row.isDesktop ? row.model : std::string();
  p.showAgents = !row.isDesktop && row.bgAgents > 0;
  // Background agents displace the status pill even when status labels are on.
  p.showPill = s.showStatusLabels() && !p.showAgents;
  return p;
}

}  // namespace gp
