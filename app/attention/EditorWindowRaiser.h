#pragma once
// Brings the editor window of a session's project to the front: the window
// whose title names the project (EditorWindowMatch over the editor-window
// cache, windows taken in ascending id so one state always picks one
// window) is raised through its cached accessibility element on the jump
// queue; a window whose title came from the window list (no accessibility
// there) is raised by its number through the workspace. A window without a
// usable element, or an editor that does not run, is asked to open the
// folder instead; an editor without a matching window
// is only activated. Main thread only; the one accessibility call made here
// is the window-number check of a cached element.
#include <string>

#include "app/core/model/EditorApp.h"

namespace gp {

class Accessibility;
class EditorChannel;
class EditorWindowCache;
class SerialQueue;
class SystemLog;
class Workspace;

class EditorWindowRaiser {
 public:
  // Every reference must outlive the raiser.
  struct Parts {
    Workspace& workspace;
    Accessibility& accessibility;
    EditorWindowCache& cache;
    SerialQueue& jumpQueue;
    EditorChannel& channel;  // opens the folder when no window can be raised
    SystemLog& log;
    std::string home;
  };
  explicit EditorWindowRaiser(Parts parts) : p_(std::move(parts)) {}

  void raise(const std::string& cwd, EditorApp editor);

 private:
  Parts p_;
};

}  // namespace gp
