#pragma once
// Lets the user pick files or folders: which kinds may be chosen, whether
// several, which file types, and the panel's prompt and message. A scripted
// user answers at once; begin() asks the desktop's file chooser where the
// application has one (the desktop portal) and shows the panel's own
// chooser window (see OpenPanelView) only where that one is unavailable;
// runModal() always shows its own. The panel waits until the user picks or
// cancels, or until choose() or cancel() is called (a test's nested-run
// handler, a tool).
// Whatever is offered is checked as the chooser would only allow it:
// absolute paths of things that exist, of an allowed kind and type, one
// unless several are allowed. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/WeakPtr.h"
#include "platform/ui/FolderEntries.h"
#include "platform/ui/WindowStyle.h"

namespace gp {

class Application;
class Panel;
class Window;

class OpenPanel {
 public:
  explicit OpenPanel(Application& app);
  ~OpenPanel();
  OpenPanel(const OpenPanel&) = delete;
  OpenPanel& operator=(const OpenPanel&) = delete;

  bool canChooseFiles = true;
  bool canChooseDirectories = false;
  bool allowsMultipleSelection = false;
  // File name extensions without the dot, compared without case; empty: any.
  std::vector<std::string> allowedFileTypes;
  std::string prompt = "Open";
  std::string message;
  std::string title;
  std::string directory;  // where browsing starts (else home)
  std::string filterName;  // what the allowed types are called, for the desktop's chooser
  uint32_t parentWindow = 0;  // the window server's number of the window it is for
  std::string home;       // what "~" means in the path field; empty: the user's home
  FolderReader folderReader;  // how the chooser reads folders; empty: the disk

  // kOK with paths() set, or kCancel.
  ModalResponse runModal();
  // The same without blocking: the completion runs when answered, never
  // before begin() returns when the desktop's chooser is asked.
  void begin(std::function<void(ModalResponse)> completion);
  bool isRunning() const { return running_; }
  Window* window() const;

  // The chosen paths after kOK.
  const std::vector<std::string>& paths() const { return paths_; }

  // As the user would, while running: false (and the panel stays open) when
  // none of the paths may be chosen.
  bool choose(const std::vector<std::string>& paths);
  void cancel();

  // Which of `paths` this panel lets the user choose, in order.
  std::vector<std::string> acceptable(const std::vector<std::string>& paths) const;

 private:
  void finish(ModalResponse response);
  void showWindow();
  void askDesktop();
  std::optional<ModalResponse> answerFromScript();

  Application& app_;
  std::vector<std::string> paths_;
  bool running_ = false;
  bool modal_ = false;
  std::function<void(ModalResponse)> completion_;
  std::unique_ptr<Panel> window_;
  size_t logIndex_ = 0;
  bool askingDesktop_ = false;
  uint64_t desktopAsks_ = 0;
  WeakPtrFactory<OpenPanel> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
