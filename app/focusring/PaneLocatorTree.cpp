// The locator's walks through an editor's accessibility tree.
#include "app/focusring/PaneLocator.h"

#include "platform/system/AXNames.h"
#include "platform/system/Accessibility.h"

namespace gp {

namespace {
constexpr const char* kTerminalClass = "xterm-helper-textarea";
constexpr const char* kPanelClass = "terminal-groups-container";
// The element that holds one whole terminal: the pane a user sees.
constexpr const char* kHostClass = "terminal-xterm-host";
constexpr const char* kWrapperClass = "terminal-wrapper";

// The word is searched for inside each entry, so a longer class name that contains it matches as
// well as an exact one.
bool anyHolds(const std::vector<std::string>& classes, const char* word) {
  for (const std::string& c : classes) {
    if (c.find(word) != std::string::npos) return true;
  }
  return false;
}
}  // namespace

// The time-out is set first because writing the flag is itself a message to the editor and should
// already run under it. The element is returned even when both calls fail, so getting one back
// does not prove that the editor answers.
AXElement PaneLocator::openApplication(pid_t pid, double timeout) const {
  Accessibility& ax = services_.accessibility;
  AXElement app = ax.applicationElement(pid);
  // Either may fail (no permission, no such editor); the reads that follow
  // then fail too and say so.
  (void)ax.setMessagingTimeout(app, timeout);
  (void)ax.setAttribute(app, ax::ManualAccessibility, AXValue(true));
  return app;
}

bool PaneLocator::treeReadable(const AXElement& app) const {
  auto windows = services_.accessibility.elementsAttribute(app, ax::Windows);
  // An empty window list counts the same as a failed read, so an editor with no window open also
  // answers false.
  return windows && !windows->empty();
}

// A class list that cannot be read gives false, so callers cannot tell a missing class from an
// editor that did not answer.
bool PaneLocator::hasClass(const AXElement& element, const char* word) const {
  auto classes = services_.accessibility.stringsAttribute(element, ax::DOMClassList);
  return classes && anyHolds(*classes, word);
}

std::optional<ScreenRect> PaneLocator::axFrame(const AXElement& element) const {
  auto frame = services_.accessibility.frame(element);
  if (!frame) return std::nullopt;
  return *frame;
}

std::optional<ScreenRect> PaneLocator::paneFrame(const AXElement& textarea) const {
  auto box = paneBox(textarea);
  if (!box) return std::nullopt;
  return box->frame;
}

// Climbs one ancestor per step, starting at the text area's parent. The first ancestor that is
// large enough is kept in `grid` while the search for a host goes on, and a host found later still
// wins. With a 600 x 300 box at step 1 and a 620 x 310 host at step 3, the host is returned;
// without that host, the box from step 1 is.
std::optional<PaneLocator::PaneBox> PaneLocator::paneBox(const AXElement& textarea) const {
  Accessibility& ax = services_.accessibility;
  std::optional<PaneBox> grid;
  AXElement current = textarea;
  for (int step = 0; step < kPaneHostAncestors; ++step) {
    auto parent = ax.elementAttribute(current, ax::Parent);
    // A parent that cannot be read ends the climb but not the answer: a box already in `grid` is
    // still returned.
    if (!parent || parent->isNull()) break;
    current = *parent;
    auto classes = ax.stringsAttribute(current, ax::DOMClassList);
    // The panel surrounds its panes, so its box must not pass for one of them. The check comes
    // before the size test, which the panel would otherwise easily meet.
    if (classes && anyHolds(*classes, kPanelClass)) break;
    const bool host = classes && (anyHolds(*classes, kHostClass) || anyHolds(*classes, kWrapperClass));
    auto frame = axFrame(current);
    // Both limits are inclusive: 100 x 40 passes, 99 x 40 does not. A host below them is passed
    // over and the climb goes on.
    const bool paneSized = frame && frame->width >= kMinPaneWidth && frame->height >= kMinPaneHeight;
    if (host && paneSized) return PaneBox{current, *frame};
    // Steps count from 0 at the parent, so the fallback comes from steps 0 to 5, while steps 6 and
    // 7 can only supply a host.
    if (!grid && paneSized && step < kPaneAncestors) grid = PaneBox{current, *frame};
  }
  return grid;
}

std::optional<PaneLocator::FocusedPane> PaneLocator::focusedTerminalPane(
    const AXElement& app) const {
  auto focused = services_.accessibility.elementAttribute(app, ax::FocusedUIElement);
  if (!focused || focused->isNull() || !hasClass(*focused, kTerminalClass)) return std::nullopt;
  auto frame = paneFrame(*focused);
  if (!frame) return std::nullopt;
  return FocusedPane{*frame, *focused};
}

std::optional<PaneLocator::FocusedPanel> PaneLocator::focusedTerminalGroupsContainer(
    const AXElement& app) const {
  auto focused = focusedElement(app);
  if (!focused || !isTerminal(*focused)) return std::nullopt;
  auto panel = panelAround(*focused);
  if (!panel) return std::nullopt;
  return FocusedPanel{*panel, *focused};
}

std::optional<AXElement> PaneLocator::focusedElement(const AXElement& app) const {
  auto focused = services_.accessibility.elementAttribute(app, ax::FocusedUIElement);
  if (!focused || focused->isNull()) return std::nullopt;
  return *focused;
}

bool PaneLocator::isTerminal(const AXElement& element) const { return hasClass(element, kTerminalClass); }

std::optional<AXElement> PaneLocator::panelAround(const AXElement& textarea) const {
  AXElement current = textarea;
  // Each element is tested before its parent is fetched, so the count of 40 includes the text area
  // itself.
  for (int examined = 0; examined < kPanelSearchLength; ++examined) {
    if (hasClass(current, kPanelClass)) return current;
    auto parent = services_.accessibility.elementAttribute(current, ax::Parent);
    if (!parent || parent->isNull()) return std::nullopt;
    current = *parent;
  }
  return std::nullopt;
}

// The starting element is depth 0, so elements at depth 44 are still examined and those at 45 are
// not. A match is searched below as well. When the children of one element cannot be read, only
// that branch is lost; what `into` already holds stays.
void PaneLocator::collectXtermTextareas(const AXElement& element, std::vector<AXElement>& into,
                                        int depth) const {
  if (depth > kMaxCollectDepth) return;
  if (hasClass(element, kTerminalClass)) into.push_back(element);
  auto children = services_.accessibility.elementsAttribute(element, ax::Children);
  if (!children) return;
  for (const AXElement& child : *children) collectXtermTextareas(child, into, depth + 1);
}

std::optional<PaneIdentity> PaneLocator::paneIdentity(const AXElement& element,
                                                     const TerminalManifest& listed) const {
  auto description = services_.accessibility.stringAttribute(element, ax::Description);
  if (!description) return std::nullopt;
  return parsePaneIdentity(*description, listed);
}

std::optional<PaneIdentity> PaneLocator::paneIdentity(const AXElement& element) const {
  // The manifests are loaded anew on each call, so a caller with several panes should load them
  // once and use the other overload.
  return paneIdentity(element, loadManifestNameToPid());
}

}  // namespace gp
