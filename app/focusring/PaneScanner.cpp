// The pane scan: the editor's terminal panel read on the ring queue, its
// panes matched to watched shells through the extension's manifests, its
// focus report and the owners learned before.
#include "app/focusring/PaneScanner.h"

#include <algorithm>
#include <set>

#include "app/focusring/RingQueueState.h"
#include "app/focusring/TerminalName.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SyncOnMain.h"

namespace gp {

PaneScanner::Scan PaneScanner::scan(const StatusMap& statusByPid) {
  PaneLocator& locator = state_.locator();
  std::optional<FocusObservation>& lastFocusObservation = state_.focusObservation();
  const std::optional<RunningApplication> editor = locator.activeEditorApp();
  if (!editor) return Scan{.outcome = Scan::Outcome::NoEditor};
  const AXElement app = locator.openApplication(editor->pid, PaneLocator::kScanTimeout);
  const auto panel = locator.focusedTerminalGroupsContainer(app);
  if (!panel) {
    return Scan{.outcome = locator.focusOutsideTerminals(app) ? Scan::Outcome::FocusElsewhere
                                                        : Scan::Outcome::NotInTerminal};
  }

  std::vector<AXElement> textareas;
  locator.collectXtermTextareas(panel->container, textareas);
  const TerminalManifest manifest = locator.loadManifestNameToPid();
  const std::optional<PaneIdentity> focusedIdentity = locator.paneIdentity(panel->textarea, manifest);
  const bool hasFocusedIndex = focusedIdentity && focusedIdentity->index.has_value();
  const std::int64_t focusedIndex = hasFocusedIndex ? *focusedIdentity->index : 0;
  const std::optional<std::uint32_t> wid = locator.focusedWindowID(app);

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
  Scan scan{.outcome = Scan::Outcome::Panes};
  for (const AXElement& textarea : textareas) {
    const std::optional<ScreenRect> frame = locator.paneFrame(textarea);
    if (!frame) continue;
    const std::optional<PaneIdentity> identity = locator.paneIdentity(textarea, manifest);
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
