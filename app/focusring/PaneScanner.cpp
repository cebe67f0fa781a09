// The pane scan: the editor's terminal panel read on the ring queue, its
// panes matched to watched shells through the extension's manifests, its
// focus report and the owners learned before.
#include "app/focusring/PaneScanner.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/focusring/PaneOrder.h"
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

// The owners the panes' order gives (PaneOrder.h), through the one list
// the panel fits: lists that name no watched shell (an editor window
// without sessions, or one gone) are passed over; where two windows' lists
// fit, the one that holds the reported terminal is the window the user is
// in. None where no list, or more than one, fits.
std::vector<std::optional<std::int32_t>> ownersByOrder(const PanelCache& panel, const std::vector<TerminalList>& lists,
                                                       const PaneScanner::StatusMap& statusByPid,
                                                       std::optional<std::int32_t> report,
                                                       std::optional<PaneAnchor> anchor) {
  std::vector<std::optional<PaneIdentity>> identities;
  for (const CachedPane& pane : panel.panes) identities.push_back(pane.identity);
  std::vector<PaneOrderFit> fits;
  std::vector<bool> reported;
  for (const TerminalList& list : lists) {
    const bool watched = std::any_of(list.begin(), list.end(), [&](const ListedTerminal& t) {
      return t.pid && statusByPid.contains(*t.pid);
    });
    if (!watched) continue;
    PaneOrderFit fit = fitPanesToList(identities, list, anchor);
    if (!fit.fits) continue;
    fits.push_back(std::move(fit));
    reported.push_back(report && std::any_of(list.begin(), list.end(),
                                             [&](const ListedTerminal& t) { return t.pid == report; }));
  }
  if (fits.size() == 1) return fits.front().owners;
  if (std::count(reported.begin(), reported.end(), true) == 1) {
    return fits[std::size_t(std::find(reported.begin(), reported.end(), true) - reported.begin())].owners;
  }
  return std::vector<std::optional<std::int32_t>>(panel.panes.size());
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
      // An editor too busy to answer in time tells nothing about its
      // layout: the rings stay where they are until a read that answers,
      // and its other panes are not asked now (each would wait as long).
      if (axErrorOf(frame.error()) == AXError::CannotComplete) return changed;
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
  const std::vector<TerminalList> lists = locator.loadTerminalLists();
  const TerminalManifest manifest = manifestByName(lists);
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
  const std::optional<std::int32_t> anyReport = locator.anyFocusReport();
  std::optional<std::int32_t> report;
  if (editor->active && wid && hasFocusedIndex) report = anyReport;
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

  // The panes' order decides every pane it can at once, before any report:
  // the list is the extension's own, while a report may be stale (an
  // editor window that does not know it has the focus reports nothing).
  // Where it leaves panes open (some terminals in another tab), a confirmed
  // report of the focused pane narrows it.
  std::vector<std::optional<std::int32_t>> ordered = ownersByOrder(panel, lists, statusByPid, anyReport, std::nullopt);
  if (trusted && focusedPane && std::find(ordered.begin(), ordered.end(), std::nullopt) != ordered.end()) {
    const PaneAnchor anchor{std::size_t(focusedPane - panel.panes.data()), *trusted};
    // The ways that agree with the anchor are some of those without it: a
    // pane decided before stays as it was.
    const auto narrowed = ownersByOrder(panel, lists, statusByPid, anyReport, anchor);
    for (std::size_t at = 0; at < ordered.size(); ++at) {
      if (!ordered[at]) ordered[at] = narrowed[at];
    }
  }

  // A shell the order put on one pane is no other pane's.
  const std::set<std::int32_t> placed = [&] {
    std::set<std::int32_t> out;
    for (const auto& owner : ordered) {
      if (owner) out.insert(*owner);
    }
    return out;
  }();

  LearnedPanes& learned = locator.learnedPanes();
  Scan scan{.outcome = Scan::Outcome::Panes, .mayShow = editor->active || focusInTerminal};
  for (std::size_t at = 0; at < panel.panes.size(); ++at) {
    const CachedPane& pane = panel.panes[at];
    if (!pane.identity) continue;
    const PaneIdentity& identity = *pane.identity;
    auto listed = manifest.find(normalizeTerminalName(identity.name));
    if (listed == manifest.end() || listed->second.empty()) continue;

    std::vector<std::int32_t> candidates;
    for (std::int32_t pid : listed->second) {
      if (statusByPid.contains(pid) && !placed.contains(pid)) candidates.push_back(pid);
    }
    if (candidates.empty()) {
      for (std::int32_t pid : listed->second) {
        if (!placed.contains(pid)) candidates.push_back(pid);
      }
    }
    const auto isCandidate = [&](std::int32_t pid) {
      return std::find(candidates.begin(), candidates.end(), pid) != candidates.end();
    };

    const bool isFocused = (identity.index && hasFocusedIndex && *identity.index == focusedIndex) ||
                           (focused && pane.textarea == *focused);
    std::optional<std::int32_t> owner;
    if (ordered[at]) {
      // Even where the name has a single watched shell: the pane may be
      // another terminal of that name whose session has ended.
      owner = ordered[at];
      if (identity.index && wid) learned.learn(*wid, *identity.index, *owner);
    } else if (candidates.size() == 1) {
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
  if (wid) {
    scan.window = *wid;
  } else if (!scan.panes.empty()) {
    scan.window = locator.editorWindowNumber(editor->pid, scan.panes.begin()->second);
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
