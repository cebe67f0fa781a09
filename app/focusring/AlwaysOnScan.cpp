// The pane scan of the always-on rings, on the ring queue: which terminal
// pane of the editor whose focus is in a terminal belongs to which watched
// shell. Rings are shown only while that focus is in a terminal: a scan that
// finds it elsewhere hides them until a later scan places them again. A terminal's name may stand for several shells, so a pane with more
// than one candidate is decided by the extension's focus report, trusted
// once two scans in a row saw the same focused pane with the same report,
// and by the owners learned that way before.
#include <algorithm>
#include <set>

#include "app/focusring/TerminalFocusRing.h"
#include "app/focusring/TerminalName.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SyncOnMain.h"

namespace gp {

TerminalFocusRing::PaneScan TerminalFocusRing::scanPanes(const StatusMap& statusByPid) {
  const std::optional<RunningApplication> editor = locator_.activeEditorApp();
  if (!editor) return PaneScan{.outcome = PaneScan::Outcome::NoEditor};
  const AXElement app = locator_.openApplication(editor->pid, PaneLocator::kScanTimeout);
  const auto panel = locator_.focusedTerminalGroupsContainer(app);
  if (!panel) {
    return PaneScan{.outcome = locator_.focusOutsideTerminals(app) ? PaneScan::Outcome::FocusElsewhere
                                                                   : PaneScan::Outcome::NotInTerminal};
  }

  std::vector<AXElement> textareas;
  locator_.collectXtermTextareas(panel->container, textareas);
  const std::optional<PaneIdentity> focusedIdentity = locator_.paneIdentity(panel->textarea);
  const bool hasFocusedIndex = focusedIdentity && focusedIdentity->index.has_value();
  const std::int64_t focusedIndex = hasFocusedIndex ? *focusedIdentity->index : 0;
  const std::optional<std::uint32_t> wid = locator_.focusedWindowID(app);

  // The report counts only when the previous scan saw the same.
  std::optional<std::int32_t> trusted;
  std::optional<std::int32_t> report;
  if (editor->active && wid && hasFocusedIndex) report = locator_.anyFocusReport();
  if (report) {
    const FocusObservation seen{*wid, focusedIndex, *report};
    if (lastFocusObservation_ == seen) trusted = *report;
    lastFocusObservation_ = seen;
  } else {
    lastFocusObservation_.reset();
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

  const TerminalManifest manifest = locator_.loadManifestNameToPid();
  LearnedPanes& learned = locator_.learnedPanes();
  PaneScan scan{.outcome = PaneScan::Outcome::Panes};
  for (const AXElement& textarea : textareas) {
    const std::optional<ScreenRect> frame = locator_.paneFrame(textarea);
    if (!frame) continue;
    const std::optional<PaneIdentity> identity = locator_.paneIdentity(textarea);
    if (!identity) continue;
    auto listed = manifest.find(normalizeTerminalName(identity->name));
    if (listed == manifest.end() || listed->second.empty()) continue;

    std::vector<std::int32_t> candidates;
    for (std::int32_t pid : listed->second) {
      if (statusByPid.contains(pid)) candidates.push_back(pid);
    }
    if (candidates.empty()) candidates = listed->second;
    const auto isCandidate = [&](std::int32_t pid) {
      return std::find(candidates.begin(), candidates.end(), pid) != candidates.end();
    };

    const bool focused = (identity->index && hasFocusedIndex && *identity->index == focusedIndex) ||
                         textarea == panel->textarea;
    std::optional<std::int32_t> owner;
    if (candidates.size() == 1) {
      owner = candidates.front();
    } else if (focused && trusted && isCandidate(*trusted)) {
      owner = trusted;
      if (identity->index && wid) learned.learn(*wid, *identity->index, *trusted);
    } else if (identity->index && wid) {
      const std::optional<std::int32_t> known = learned.owner(*wid, *identity->index);
      if (known && isCandidate(*known)) owner = known;
    }
    if (!owner) continue;

    if (ringed && ringed->contains(*owner)) scan.panes[*owner] = *frame;
  }
  return scan;
}

void TerminalFocusRing::rescanAlwaysOn(const StatusMap& statusByPid) {
  PaneScan scan = scanPanes(statusByPid);
  auto weak = weak_from_this();
  switch (scan.outcome) {
    case PaneScan::Outcome::NotInTerminal:
      return;
    case PaneScan::Outcome::FocusElsewhere:
      services_.loop.async([weak] {
        if (auto ring = weak.lock()) ring->hideAllOverlays();
      });
      return;
    case PaneScan::Outcome::NoEditor:
      services_.loop.async([weak] {
        if (auto ring = weak.lock()) ring->teardownAlwaysOn();
      });
      return;
    case PaneScan::Outcome::Panes:
      services_.loop.async([weak, panes = std::move(scan.panes), statusByPid] {
        if (auto ring = weak.lock()) ring->applyDesired(panes, statusByPid);
      });
      return;
  }
}

void TerminalFocusRing::learnPulsedPane(std::int32_t pid, const StatusMap& statusByPid) {
  const std::optional<RunningApplication> editor = locator_.activeEditorApp();
  if (editor && editor->active) {
    const AXElement app = locator_.openApplication(editor->pid, PaneLocator::kQuickTimeout);
    const auto panel = locator_.focusedTerminalGroupsContainer(app);
    const auto identity = panel ? locator_.paneIdentity(panel->textarea) : std::nullopt;
    const auto wid = identity && identity->index ? locator_.focusedWindowID(app) : std::nullopt;
    if (wid) {
      const TerminalManifest manifest = locator_.loadManifestNameToPid();
      auto listed = manifest.find(normalizeTerminalName(identity->name));
      if (listed != manifest.end() &&
          std::find(listed->second.begin(), listed->second.end(), pid) != listed->second.end()) {
        locator_.learnedPanes().learn(*wid, *identity->index, pid);
      }
    }
  }
  rescanAlwaysOn(statusByPid);
}

}  // namespace gp
