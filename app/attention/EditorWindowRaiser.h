#pragma once
// Brings the editor window of a session's project to the front: the window
// whose title names the project (EditorWindowMatch over the editor-window
// cache, windows taken in ascending id so one state always picks one
// window).
//
// Which way it comes forward depends on what can be asked on the spot:
// - its cached accessibility element still names it: the element is raised
//   on the jump queue;
// - the accessibility tree cannot be read on the main thread (AT-SPI reads
//   only off it), the element names another window now, or the title came
//   from the window list: the window list's service raises it by its number
//   (X11's active-window request, sway's focus, the KWin and GNOME Shell
//   scripts). Only where that service raises no single window does the
//   element's raise follow, checked and run on the jump queue.
// A window that can be raised by neither way, and an editor without a
// matching window, bring the editor forward. The editor's launcher opens the
// folder only where no window of that editor exists: the editor does not
// run, or runs without a window.
//
// An editor served to a browser (code-server) has no window of its own: the
// browser window that shows it is raised (raiseInBrowser).
//
// Main thread only; the one accessibility call made here is the window-number
// check of a cached element.
#include <sys/types.h>

#include <optional>
#include <string>

#include "app/core/model/EditorApp.h"

namespace gp {

class Accessibility;
class EditorChannel;
class EditorWindowCache;
class SerialQueue;
class SystemLog;
class WindowList;
class Workspace;

class EditorWindowRaiser {
 public:
  // Every reference must outlive the raiser.
  struct Parts {
    Workspace& workspace;
    Accessibility& accessibility;
    const WindowList& windows;
    EditorWindowCache& cache;
    SerialQueue& jumpQueue;
    EditorChannel& channel;  // opens the folder when no window can be raised
    SystemLog& log;
    std::string home;
  };
  explicit EditorWindowRaiser(Parts parts) : p_(std::move(parts)) {}

  void raise(const std::string& cwd, EditorApp editor);
  // The browser window that shows the project in code-server: the one whose
  // title names code-server and the project (the front code-server window
  // when none names the project), else a browser's window naming the
  // project. Returns the browser's process, none when no window shows it
  // (the editor extension still focuses the terminal).
  std::optional<pid_t> raiseInBrowser(const std::string& cwd);

 private:
  // No window of the project can be raised: the editor comes forward, or,
  // when it shows no window at all, opens the folder.
  void bringEditorForward(pid_t pid, const std::string& cwd, const std::string& desktopId);
  bool showsWindow(pid_t pid) const;

  Parts p_;
};

}  // namespace gp
