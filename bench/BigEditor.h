/*
 * Builds the simulated editor as a tree of plain values from the leaves up, and wraps it in one
 * window of one application. The constructor does everything in order: tree, application,
 * services, data files, and last the locator, which needs the services and the folder. The
 * terminals are tied together by their index n: it gives the pane's position and label here, and
 * the shell's pid and name in the manifest. A benchmark makes one Editor and works through its
 * locator; the destructor removes the folder.
 */
#pragma once
// An editor whose accessibility tree has 2,000 elements, on a simulated
// desktop: a sidebar and an editor area, and a terminal panel with four
// terminals ("Terminal 1, term0" … shells 100 to 103), each pane holding its
// rows (half the tree); the third terminal has the focus. The extension's
// files (manifest, a report of shell 102) are in a temporary data folder.
#include <stdlib.h>

#include <optional>
#include <string>

#include "app/focusring/PaneLocator.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/simulated/SimulatedDesktop.h"
#include "platform/simulated/SimulatedServices.h"

namespace gp::bench {

constexpr pid_t kEditor = 501;
constexpr int kTerminals = 4;
// A pane is 246 rows plus wrapper, xterm, row holder, helpers and textarea: 251, so four make
// 1,004. The sidebar adds 251, the editor area 741, and the workbench, panel, its container and
// the window 4: 2,000. Changing any loop count here changes that sum.
constexpr int kRowsPerPane = 246;  // with the rest, 2,000 elements in the tree

inline sim::Element group(std::string cls, ScreenRect frame) {
  sim::Element e;
  e.classes = {std::move(cls)};
  e.frame = frame;
  return e;
}

// Children are held by value and moved into their parent, so each element must be complete before
// it is pushed.
inline sim::Element pane(int n) {
  // The panes start at x = 8, 364, 720 and 1076; each is 350 wide, so 6 pixels lie between
  // neighbours and the last ends at 1426 of 1440.
  const double x = 8 + n * 356;
  sim::Element wrapper = group("terminal-wrapper", {x, 610, 350, 280});
  sim::Element xterm = group("xterm", {x, 610, 350, 280});
  sim::Element rows = group("xterm-rows", {x, 610, 350, 280});
  for (int r = 0; r < kRowsPerPane; ++r) rows.children.push_back(group("xterm-row", {x, 610.0 + r, 350, 1}));
  sim::Element helpers;
  helpers.classes = {"xterm-helpers"};
  sim::Element textarea = group("xterm-helper-textarea", {x + 2, 612, 1, 18});
  textarea.role = "AXTextArea";
  textarea.description = "Terminal " + std::to_string(n + 1) + ", term" + std::to_string(n) + " run command: claude";
  // Pane 2 is "Terminal 3, term2"; the active-terminal file below names its shell, 102, so the two
  // must change together.
  textarea.focused = n == 2;
  helpers.children.push_back(std::move(textarea));
  xterm.children.push_back(std::move(rows));
  xterm.children.push_back(std::move(helpers));
  wrapper.children.push_back(std::move(xterm));
  return wrapper;
}

inline int countElements(const sim::Element& e) {
  int n = 1;
  for (const auto& c : e.children) n += countElements(c);
  return n;
}

struct Editor {
  ManualScheduler sched;
  std::shared_ptr<SimulatedDesktop> desktop = std::make_shared<SimulatedDesktop>();
  DesktopServices services;
  std::string dataDir;
  // Empty until the end of the constructor. Declared after the services it is built from, so it is
  // destroyed before them.
  std::optional<PaneLocator> locator;
  int elements = 0;

  Editor() {
    sim::Element workbench = group("monaco-workbench", {0, 25, 1440, 875});
    sim::Element sidebar = group("sidebar", {0, 60, 300, 540});
    for (int i = 0; i < 50; ++i) {
      sim::Element item = group("monaco-list-row", {0, 60.0 + i * 10, 300, 10});
      for (int k = 0; k < 4; ++k) item.children.push_back(group("label", {10, 60.0 + i * 10, 100, 10}));
      sidebar.children.push_back(std::move(item));
    }
    sim::Element editorArea = group("editor-group-container", {300, 60, 1140, 540});
    for (int i = 0; i < 740; ++i) editorArea.children.push_back(group("view-line", {300, 60.0 + i, 1140, 1}));
    sim::Element panel = group("terminal-groups-container", {0, 600, 1440, 300});
    for (int n = 0; n < kTerminals; ++n) panel.children.push_back(pane(n));
    sim::Element part = group("panel", {0, 600, 1440, 300});
    part.children.push_back(std::move(panel));
    workbench.children.push_back(std::move(sidebar));
    workbench.children.push_back(std::move(editorArea));
    workbench.children.push_back(std::move(part));
    // Counted before the workbench is moved into the window, as afterwards nothing would be left
    // to count.
    elements = 1 + countElements(workbench);  // with the window

    sim::Application app;
    app.pid = kEditor;
    app.desktopId = "code";
    app.lazyTree = true;
    sim::Window window;
    window.number = 31;
    window.bounds = {0, 25, 1440, 875};
    window.children.push_back(std::move(workbench));
    app.windows.push_back(std::move(window));
    (void)desktop->addApplication(std::move(app));
    services = makeSimulatedServices(desktop, sched);

    // mkdtemp replaces the X's in this string itself, so on success pattern holds the name of the
    // new folder.
    std::string pattern = "/tmp/gp-bench-ring-XXXXXX";
    dataDir = ::mkdtemp(pattern.data()) ? pattern : "/tmp/gp-bench-ring";
    std::string manifest = "[";
    for (int n = 0; n < kTerminals; ++n) {
      manifest += (n ? "," : "") + std::string(R"({"pid": )") + std::to_string(100 + n) +
                  R"(, "name": "✳ term)" + std::to_string(n) + "\"}";
    }
    (void)files::writeAtomic(files::joinPath(dataDir, "terminals-1.json"), manifest + "]");
    (void)files::writeAtomic(files::joinPath(dataDir, "active-terminal"), "102:1:x");
    locator.emplace(PaneLocator::Services{*services.accessibility, *services.windowList,
                                          *services.screens, *services.workspace},
                    dataDir);
  }
  ~Editor() { (void)files::removeTree(dataDir); }
};


}  // namespace gp::bench
