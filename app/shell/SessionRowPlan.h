#pragma once
// What a session row shows, decided from the row, the display settings and
// the time: the title, the layout (two lines, or the idle layout with a
// centred title), the lower line's texts, the context gauge, the model, and
// whether the status pill or the agent badge takes the right end. The cell
// only places and shows what this says.
#include <cstdint>
#include <string>

#include "app/core/model/SessionRow.h"
#include "app/settings/AppSettings.h"
#include "platform/graphics/AttributedString.h"

namespace gp {

struct SessionRowPlan {
  // The step a session reports while only background agents run: not shown.
  static constexpr const char* kAgentsOnlyStep = "Agent · 后台任务运行中";

  std::string title;
  bool idleLayout = false;  // idle and untitled: the title alone, centred, with the moon
  AttributedString meta;    // the lower line's figures (or a desktop window's state)
  bool always = false;      // figures are shown even when both are 0
  bool freeMeta = false;    // a desktop window: the meta column runs wider
  std::string step;         // the step line's text before its "▸ "
  bool showStep = false;
  int pct = -1;             // the context percentage; -1: none
  bool showPctText = false; // bar style: the percentage beside the metrics
  bool showBar = false;     // bar style: the thin bar along the bottom
  std::string model;
  bool showAgents = false;
  bool showPill = false;

  static SessionRowPlan make(const SessionRow& row, const AppSettings& settings, double wallNow);

  // "Session 03" for a working untitled row; "Idle" for an idle one.
  static std::string titleText(const SessionRow& row, Lang lang);
  // Empty unless step labels are on and the row is no desktop window; the
  // background-shell line when there is no step of its own but shells run.
  static std::string stepLine(const SessionRow& row, const AppSettings& settings, double wallNow);
};

}  // namespace gp
