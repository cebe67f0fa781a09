// The locator's reads of the editor extension's files, and the owners of a pane.
#include "app/focusring/PaneLocator.h"

#include <algorithm>

#include "app/focusring/FocusReport.h"
#include "app/focusring/TerminalName.h"
#include "platform/foundation/Files.h"

namespace gp {

// tokenPath_ is built from the member, as the parameter has been moved from; dataDir_ must
// therefore stay declared before tokenPath_.
PaneLocator::PaneLocator(Services services, std::string dataDir)
    : services_(services),
      dataDir_(std::move(dataDir)),
      tokenPath_(files::joinPath(dataDir_, "active-terminal")) {}

// A report modified up to kFreshReportSlack seconds before the arming still counts.
std::optional<std::int32_t> PaneLocator::freshFocusReport(double armedAt) const {
  return readFocusReport(tokenPath_, armedAt - kFreshReportSlack);
}

std::optional<std::int32_t> PaneLocator::anyFocusReport() const {
  return readFocusReport(tokenPath_);
}

TerminalManifest PaneLocator::loadManifestNameToPid() const {
  return loadTerminalManifests(dataDir_);
}

std::vector<TerminalList> PaneLocator::loadTerminalLists() const { return gp::loadTerminalLists(dataDir_); }

// The shells that may own the pane, found by its normalised name in the manifest. None means the
// owner is unknown, which readyPane() doesn't take as a mismatch. Runs on the ring queue, as it
// reads learned_.
std::optional<std::vector<std::int32_t>> PaneLocator::paneOwner(
    const AXElement& textarea, std::optional<std::uint32_t> window) const {
  const TerminalManifest manifest = loadManifestNameToPid();
  auto identity = paneIdentity(textarea, manifest);
  if (!identity) return std::nullopt;
  auto named = manifest.find(normalizeTerminalName(identity->name));
  if (named == manifest.end() || named->second.empty()) return std::nullopt;
  const std::vector<std::int32_t>& pids = named->second;
  if (!window || !identity->index || pids.size() == 1) return pids;
  auto learned = learned_.owner(*window, *identity->index);
  // A learned pid counts only while the manifest lists it under this name, since old entries are
  // never removed. With pids 101 and 102, a learned 102 gives 102 alone; a learned 90 gives both.
  if (learned && std::find(pids.begin(), pids.end(), *learned) != pids.end()) {
    return std::vector<std::int32_t>{*learned};
  }
  return pids;
}

std::optional<PaneLocator::FocusedPane> PaneLocator::readyPane(
    const AXElement& app, std::int32_t target, std::optional<std::int32_t> report) const {
  // A missing report never equals the target, so it ends here too.
  if (target <= 0 || report != target) return std::nullopt;
  auto pane = focusedTerminalPane(app);
  if (!pane) return std::nullopt;
  auto owners = paneOwner(pane->textarea, focusedWindowID(app));
  // Only a known list without the target rejects the pane; several same-named candidates pass if
  // the target is among them.
  if (owners && std::find(owners->begin(), owners->end(), target) == owners->end()) {
    return std::nullopt;
  }
  return pane;
}

}  // namespace gp
