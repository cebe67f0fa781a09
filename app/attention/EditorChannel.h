#pragma once
// The app's side of the files it shares with the editor extension in the
// data folder: the focus request ("focus-request": "<shell pid>:<request
// number>"), the checks that the extension reported that shell focused
// ("active-terminal"), retried twice before giving up, and the request to
// open a terminal for a project ("open-terminal-request"). It also holds the
// jump number: every jump and every return to the origin takes a new one,
// and a delayed step of an older jump finds it changed and does nothing.
// Main thread only; the delayed checks hold the channel weakly.
#include <cstdint>
#include <memory>
#include <string>

#include "app/core/model/EditorApp.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class MainLoop;
class PublishedSessions;
class SystemLog;
class WallClock;
class Workspace;

class EditorChannel {
 public:
  static constexpr const char* kFocusRequest = "focus-request";
  static constexpr const char* kOpenTerminalRequest = "open-terminal-request";
  static constexpr const char* kExtensionPrefix = "glimmerpod.focus";
  // The first check waits longer: the extension has to focus the terminal.
  static constexpr double kFirstCheckDelay = 0.75;
  static constexpr double kNextCheckDelay = 0.6;
  static constexpr int kChecks = 3;

  // Every reference must outlive the channel.
  struct Parts {
    MainLoop& loop;
    const WallClock& wall;
    SystemLog& log;
    const PublishedSessions& sessions;  // the status named by the give-up line
    Workspace& workspace;               // opens folders in the editors
    std::string dataDir;
    std::string home;  // holds the editors' extension folders
  };
  static std::shared_ptr<EditorChannel> create(Parts parts);

  // A new jump: returns its number.
  std::int64_t beginJump() { return ++jumpSeq_; }
  std::int64_t jumpSeq() const { return jumpSeq_; }
  bool isCurrent(std::int64_t seq) const { return seq == jumpSeq_; }
  std::int64_t focusSeq() const { return focusSeq_; }

  // Writes the focus request for the shell under a new request number.
  void requestTerminalFocus(std::int32_t shellPid);
  // Schedules check number `attempt` (from 0) of jump `seq`: a token naming
  // the shell ends the chain, else a new request and the next check; the
  // third failure logs the give-up line.
  void verifyTerminalFocus(std::int32_t shellPid, std::int64_t seq, int attempt);
  std::string readFocusToken() const;
  // An entry named "glimmerpod.focus…" in one of the editor's extensions
  // folders (extensionFolders).
  bool extensionInstalled(EditorApp editor) const;
  // Asks the VS Code extension to open a terminal in `path`; nothing when it
  // is not installed.
  void requestTerminalOpen(const std::string& path);
  // Opens `path` with the application of that desktop id, launching
  // it when needed; a failure is logged and returned.
  Expected<void> open(const std::string& path, const std::string& desktopId);

  // A handle for work that comes back to the main thread later; looked at
  // there only.
  WeakPtr<EditorChannel> weakPtr() const { return weak_.weakPtr(); }

 private:
  explicit EditorChannel(Parts parts) : p_(std::move(parts)) {}
  void check(std::int32_t shellPid, std::int64_t seq, int attempt);
  void write(const char* name, const std::string& text);

  Parts p_;
  std::int64_t jumpSeq_ = 0;
  std::int64_t focusSeq_ = 0;
  WeakPtrFactory<EditorChannel> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
