// The pane scan: the editor's terminal panel read on the ring queue, its
// panes matched to watched shells through the extension's manifests, its
// focus report and the owners learned before.
#include "app/focusring/PaneScanner.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/focusring/RingQueueState.h"
#include "app/focusring/TerminalName.h"
#include "app/settings/AppSettings.h"
#include "platform/system/Accessibility.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SyncOnMain.h"

namespace gp {

namespace {

constexpr double kSlack = 0.5;  // points

bool sameSize(const ScreenRect& a, const ScreenRect& b) {
  return std::abs(a.width - b.width) <= kSlack && std::abs(a.height - b.height) <= kSlack;
}

bool samePlace(const ScreenRect& a, const ScreenRect& b) {
  return sameSize(a, b) && std::abs(a.x - b.x) <= kSlack && std::abs(a.y - b.y) <= kSlack;
}

}  // namespace

void PaneScanner::walk(const AXElement& app, AXElement container, const TerminalManifest& manifest) {
  PaneLocator& locator = state_.locator();
  std::vector<AXElement> textareas;
  locator.collectXtermTextareas(container, textareas);
  PanelCache walked;
  walked.editor = app.pid();
  walked.container = container;
  // The same panel again keeps its window, wherever the focus is now.
  const PanelCache& before = state_.panelCache();
  walked.window = !before.empty() && before.container == container ? before.window : locator.focusedWindowID(app);
  for (const AXElement& textarea : textareas) {
    auto box = locator.paneBox(textarea);
    if (!box) continue;
    walked.panes.push_back(CachedPane{textarea, box->element, box->frame, locator.paneIdentity(textarea, manifest)});
  }
  state_.panelCache() = std::move(walked);
}

bool PaneScanner::reread(bool& reshaped, const TerminalManifest& manifest) {
  PaneLocator& locator = state_.locator();
  PanelCache& panel = state_.panelCache();
  std::vector<CachedPane> kept;
  for (CachedPane& pane : panel.panes) {
    auto frame = services_.accessibility.frame(pane.box);
    if (!frame) {
      if (axErrorOf(frame.error()) != AXError::InvalidElement) return false;
      reshaped = true;  // the pane went
      continue;
    }
    if (frame->width < PaneLocator::kMinPaneWidth || frame->height < PaneLocator::kMinPaneHeight) {
      reshaped = true;  // hidden: its terminal shows no more
      continue;
    }
    if (!sameSize(*frame, pane.frame)) reshaped = true;
    pane.frame = *frame;
    // A name that cannot be read now keeps the one read before.
    if (auto identity = locator.paneIdentity(pane.textarea, manifest)) pane.identity = std::move(identity);
    kept.push_back(std::move(pane));
  }
  panel.panes = std::move(kept);
  return true;
}

bool PaneScanner::panesChanged() {
  PanelCache& panel = state_.panelCache();
  bool changed = false;
  for (CachedPane& pane : panel.panes) {
    auto frame = services_.accessibility.frame(pane.box);
    if (!frame) {
      panel.reshaped = true;
      return true;
    }
    if (!sameSize(*frame, pane.frame)) panel.reshaped = true;
    // Kept, so a pane that stops moving reads as still at the next look.
    if (!samePlace(*frame, pane.frame)) changed = true;
    pane.frame = *frame;
  }
  return changed;
}

PaneScanner::Scan PaneScanner::scan(const StatusMap& statusByPid) {
  PaneLocator& locator = state_.locator();
  PanelCache& panel = state_.panelCache();
  std::optional<FocusObservation>& lastFocusObservation = state_.focusObservation();
  const std::optional<RunningApplication> editor = locator.activeEditorApp();
  if (!editor) {
    panel.clear();
    return Scan{.outcome = Scan::Outcome::NoEditor};
  }
  const AXElement app = locator.openApplication(editor->pid, PaneLocator::kScanTimeout);
  if (panel.editor != editor->pid) panel.clear();

  // The focus decides which panel: a terminal the walked panel does not
  // hold (a new one, or one in another window) has it walked anew. A focus
  // elsewhere leaves the walked panel as it is.
  const TerminalManifest manifest = locator.loadManifestNameToPid();
  const std::optional<AXElement> focused = locator.focusedElement(app);
  bool focusInTerminal = focused && panel.paneOf(*focused);
  if (focused && !focusInTerminal && locator.isTerminal(*focused)) {
    focusInTerminal = true;
    auto container = locator.panelAround(*focused);
    if (!container) return Scan{.outcome = Scan::Outcome::NotInTerminal};
    walk(app, *container, manifest);
  } else if (panel.empty()) {
    return Scan{.outcome = Scan::Outcome::NotInTerminal};
  } else {
    bool reshaped = panel.reshaped;
    if (!reread(reshaped, manifest)) return Scan{.outcome = Scan::Outcome::NotInTerminal};
    // A pane that changed size or went may have made room for another, or
    // taken one with it: the panel is walked again.
    if (reshaped) walk(app, panel.container, manifest);
  }

  const CachedPane* focusedPane = focused ? panel.paneOf(*focused) : nullptr;
  const bool hasFocusedIndex = focusedPane && focusedPane->identity && focusedPane->identity->index.has_value();
  const std::int64_t focusedIndex = hasFocusedIndex ? *focusedPane->identity->index : 0;
  const std::optional<std::uint32_t> wid = panel.window;

  // The report counts only when the previous scan saw the same.
  std::optional<std::int32_t> trusted;
  std::optional<std::int32_t> report;
  if (editor->active && wid && hasFocusedIndex) report = locator.anyFocusReport();
  if (report) {
    const FocusObservation seen{*wid, focusedIndex, *report};
    if (lastFocusObservation == seen) trusted = *report;
    lastFocusObservation = seen;
  } else {
    lastFocusObservation.reset();
  }

  // The shells whose status draws a ring; the settings are read on the main
  // thread, in one hop.
  const auto ringed = syncOnMainValue(services_.loop, [this, &statusByPid] {
    std::set<std::int32_t> out;
    for (const auto& [pid, status] : statusByPid) {
      if (services_.settings.ringStyle(status) != AppSettings::RingStyle::off) out.insert(pid);
    }
    return out;
  });

  LearnedPanes& learned = locator.learnedPanes();
  Scan scan{.outcome = Scan::Outcome::Panes, .mayShow = editor->active || focusInTerminal};
  for (const CachedPane& pane : panel.panes) {
    if (!pane.identity) continue;
    const PaneIdentity& identity = *pane.identity;
    auto listed = manifest.find(normalizeTerminalName(identity.name));
    if (listed == manifest.end() || listed->second.empty()) continue;

    std::vector<std::int32_t> candidates;
    for (std::int32_t pid : listed->second) {
      if (statusByPid.contains(pid)) candidates.push_back(pid);
    }
    if (candidates.empty()) candidates = listed->second;
    const auto isCandidate = [&](std::int32_t pid) {
      return std::find(candidates.begin(), candidates.end(), pid) != candidates.end();
    };

    const bool isFocused = (identity.index && hasFocusedIndex && *identity.index == focusedIndex) ||
                           (focused && pane.textarea == *focused);
    std::optional<std::int32_t> owner;
    if (candidates.size() == 1) {
      owner = candidates.front();
    } else if (isFocused && trusted && isCandidate(*trusted)) {
      owner = trusted;
      if (identity.index && wid) learned.learn(*wid, *identity.index, *trusted);
    } else if (identity.index && wid) {
      const std::optional<std::int32_t> known = learned.owner(*wid, *identity.index);
      if (known && isCandidate(*known)) owner = known;
    }
    if (!owner) continue;

    if (ringed && ringed->contains(*owner)) scan.panes[*owner] = pane.frame;
  }
  return scan;
}

void PaneScanner::learnFocusedPane(std::int32_t pid) {
  PaneLocator& locator = state_.locator();
  const std::optional<RunningApplication> editor = locator.activeEditorApp();
  if (editor && editor->active) {
    const AXElement app = locator.openApplication(editor->pid, PaneLocator::kQuickTimeout);
    const auto panel = locator.focusedTerminalGroupsContainer(app);
    const TerminalManifest manifest = panel ? locator.loadManifestNameToPid() : TerminalManifest{};
    const auto identity = panel ? locator.paneIdentity(panel->textarea, manifest) : std::nullopt;
    const auto wid = identity && identity->index ? locator.focusedWindowID(app) : std::nullopt;
    if (wid) {
      auto listed = manifest.find(normalizeTerminalName(identity->name));
      if (listed != manifest.end() &&
          std::find(listed->second.begin(), listed->second.end(), pid) != listed->second.end()) {
        locator.learnedPanes().learn(*wid, *identity->index, pid);
      }
    }
  }
}

}  // namespace gp
