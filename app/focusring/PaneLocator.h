#pragma once
// Finds where a session runs when its shell lives in the integrated terminal
// of an editor: which terminal pane has the keyboard focus, which shells may
// own a pane, the pane's rectangle on screen and the editor window around it.
// It joins the editor extension's files in the data folder ("active-terminal"
// and the "terminals-*.json" manifests) with the editor's accessibility tree,
// where a terminal is a text area whose DOM classes hold
// "xterm-helper-textarea", inside a panel whose classes hold
// "terminal-groups-container".
//
// Every operation is synchronous, changes nothing in other applications but
// their "AXManualAccessibility" flag, and never fails loudly: a failed read
// (no permission, an editor that does not answer in time, an element gone)
// makes the answer none. Nothing is cached between calls but the learned
// panes, so callers pace their calls.
//
// Threads: the accessibility, file and window-list reads run on the ring
// queue; screenRectFor() and activeEditorApp() may run anywhere. The ring's
// locator, with its learned panes, is ring-queue state (RingQueueState).
//
// Rectangles: accessibility and window-list geometry put the origin at the
// top-left corner of the primary screen, y downwards; screenRectFor() converts to
// screen coordinates (bottom-left origin, y upwards).
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/focusring/LearnedPanes.h"
#include "app/focusring/PaneIdentity.h"
#include "app/focusring/TerminalManifests.h"
#include "platform/system/AXElement.h"
#include "platform/system/ScreenGeometry.h"
#include "platform/system/Workspace.h"

namespace gp {

class Accessibility;
class Screens;
class WindowList;

class PaneLocator {
 public:
  struct Services {
    Accessibility& accessibility;
    const WindowList& windows;
    const Screens& screens;
    const Workspace& workspace;
  };
  struct FocusedPane {
    ScreenRect frame;  // the pane around the focused text area
    AXElement textarea;
  };
  struct FocusedPanel {
    AXElement container;  // the terminal panel
    AXElement textarea;   // the focused terminal inside it
  };
  // The element whose box is a terminal's pane, and that box.
  struct PaneBox {
    AXElement element;
    ScreenRect frame;
  };

  // Messaging time-outs: the waits, the follow loop and the warm-up give an
  // editor half a second per call; the full pane scan two.
  static constexpr double kQuickTimeout = 0.5;
  static constexpr double kScanTimeout = 2.0;
  // A fresh report was written at most this long before its arming.
  static constexpr double kFreshReportSlack = 3.0;
  static constexpr double kMinPaneWidth = 100;
  static constexpr double kMinPaneHeight = 40;
  static constexpr int kPaneAncestors = 6;
  static constexpr int kPaneHostAncestors = 8;
  static constexpr int kPanelSearchLength = 40;  // the focused element and 39 ancestors
  static constexpr int kMaxCollectDepth = 44;

  // The services must outlive the locator.
  PaneLocator(Services services, std::string dataDir);

  // The editor extension's files ------------------------------------------------
  // The report, when its file was modified no earlier than 3 s before
  // `armedAt` (seconds since 1970).
  std::optional<std::int32_t> freshFocusReport(double armedAt) const;
  // The report at any age.
  std::optional<std::int32_t> anyFocusReport() const;
  TerminalManifest loadManifestNameToPid() const;
  // Each editor window's list of its terminals, in the order it opened them.
  std::vector<TerminalList> loadTerminalLists() const;

  // The editor's accessibility tree ---------------------------------------------
  // The application element of an editor, ready to be asked: its messaging
  // time-out set and "AXManualAccessibility" turned on (web-based editors
  // build their tree only then).
  AXElement openApplication(pid_t pid, double timeout) const;
  // Whether the application shows an accessibility tree at all: its
  // windows can be read and it has one. Without it (the desktop's
  // accessibility off, an editor that builds none) no pane can be found.
  bool treeReadable(const AXElement& app) const;
  // AXPosition and AXSize, both present.
  std::optional<ScreenRect> axFrame(const AXElement& element) const;
  // The pane around a terminal's text area, as the editor shows it: the
  // nearest ancestor that hosts the whole terminal ("terminal-xterm-host" in
  // current editors, "terminal-wrapper" in earlier ones; the split pane's
  // own box takes in the sash between panes), looked for among its 8 nearest
  // ancestors below the terminal panel. Where neither shows, the first of
  // its 6 nearest ancestors that is at least 100 x 40 points (the terminal's
  // character grid in the editors of the family that mark no host). The
  // text area's own frame never counts.
  std::optional<ScreenRect> paneFrame(const AXElement& textarea) const;
  // The same with the element that has that box, so the box can be read
  // again with a single call.
  std::optional<PaneBox> paneBox(const AXElement& textarea) const;
  // The focused element of the application, when it is a terminal with a pane.
  std::optional<FocusedPane> focusedTerminalPane(const AXElement& app) const;
  // The panel around the focused terminal: the focused element or one of its
  // 39 nearest ancestors whose classes hold "terminal-groups-container".
  std::optional<FocusedPanel> focusedTerminalGroupsContainer(const AXElement& app) const;
  // The application's focused element, when it can be read.
  std::optional<AXElement> focusedElement(const AXElement& app) const;
  // Whether the element is a terminal text area.
  bool isTerminal(const AXElement& element) const;
  // The panel around a terminal text area: the text area or one of its 39
  // nearest ancestors whose classes hold "terminal-groups-container".
  std::optional<AXElement> panelAround(const AXElement& textarea) const;
  // Appends the terminal text areas at and below `element`, depth first, in
  // tree order, down to depth 44.
  void collectXtermTextareas(const AXElement& element, std::vector<AXElement>& into,
                             int depth = 0) const;
  // The terminal's number and name from its description; where the editor's
  // wording is not known, the names in `listed` say where the name ends.
  std::optional<PaneIdentity> paneIdentity(const AXElement& element, const TerminalManifest& listed) const;
  // The same against the manifests as they are now.
  std::optional<PaneIdentity> paneIdentity(const AXElement& element) const;
  // The shells that may own the terminal: the manifest's pids for its name;
  // a learned owner among them narrows the list to that one when the window
  // and the terminal's number are known. None when no manifest entry matches
  // (the owner cannot be named).
  std::optional<std::vector<std::int32_t>> paneOwner(const AXElement& textarea,
                                                     std::optional<std::uint32_t> window) const;

  // The target shell's pane when it is ready to be ringed: the report names
  // exactly the target, the editor's focus is in a terminal pane, and the
  // manifests name no owner of that pane or name the target among them.
  std::optional<FocusedPane> readyPane(const AXElement& app, std::int32_t target,
                                       std::optional<std::int32_t> report) const;

  // Windows and screens ----------------------------------------------------------
  std::optional<std::uint32_t> focusedWindowID(const AXElement& app) const;
  // The focused window's frame, else the main window's, else the first window's.
  std::optional<ScreenRect> focusedWindowFrame(const AXElement& app) const;
  std::optional<ScreenRect> windowFrame(const AXElement& app, std::uint32_t windowId) const;
  // The window number of the pid's front ordinary on-screen window that holds
  // the rectangle's centre, else of its front ordinary window at all; 0 when
  // it has none.
  std::uint32_t editorWindowNumber(pid_t pid, const ScreenRect& axRect) const;
  // Against the height of the primary screen (origin (0, 0)), else of the
  // first screen, else 0.
  ScreenRect screenRectFor(const ScreenRect& axRect) const;
  // The frontmost running editor, else the first one in launch order.
  std::optional<RunningApplication> activeEditorApp() const;
  // Readies the first running application of each editor (time-out and
  // "AXManualAccessibility"), so its tree is there when first asked.
  void prewarmEditors() const;

  // The learned pane map; ring queue only.
  LearnedPanes& learnedPanes() { return learned_; }
  const LearnedPanes& learnedPanes() const { return learned_; }

 private:
  bool hasClass(const AXElement& element, const char* word) const;

  Services services_;
  std::string dataDir_;
  std::string tokenPath_;
  LearnedPanes learned_;
};

// screenRectFor() and activeEditorApp() for callers without a locator: they read
// no state and may run on any thread.
ScreenRect screenRectOf(const Screens& screens, const ScreenRect& axRect);
std::optional<RunningApplication> activeEditorOf(const Workspace& workspace);

}  // namespace gp
