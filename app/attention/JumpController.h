#pragma once
// Jumping to a session, by the kind of host its row names: the desktop app
// (its minimised windows restored, the row's window raised through its
// cached element, else shown on its Space and brought to the front), an
// editor (the project's window raised, or for an editor served to a browser
// the browser's window that shows it; with the editor extension installed
// and a shell known, the ring armed first and the extension asked to focus
// the terminal 0.15 s after the raise, queued behind it on the jump queue),
// or a terminal's tab (TerminalTabJump). The ring is asked to show
// around what was raised. Every jump takes a new jump number first, so the
// delayed steps of an earlier one stop. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "app/attention/DesktopWindowRaiser.h"
#include "app/attention/EditorWindowRaiser.h"
#include "app/attention/FrontSession.h"
#include "app/attention/JumpServices.h"
#include "app/attention/SessionJumper.h"
#include "app/attention/SpaceSwitcher.h"
#include "app/core/FloorLinks.h"

namespace gp {

class EditorChannel;
class JumpRing;
class TerminalTabJump;

class JumpController final : public SessionJumper {
 public:
  static constexpr double kFocusRequestDelay = 0.15;
  static constexpr double kRestoreMessagingTimeout = 0.3;

  // Everything passed must outlive the controller.
  JumpController(const JumpServices& services, const AttentionLinks& links, JumpRing& ring);
  ~JumpController() override;

  // The one place a jump's log line is written.
  void focus(const SessionRow& row, const std::string& asker) override;
  bool frontmostIsSession(const SessionRow& row) override { return front_.isSession(row); }
  // A live session in the folder is jumped to; otherwise the folder opens in
  // VS Code and its extension is asked for a terminal there. What to tell
  // the user when the editor cannot be started (not installed); none when
  // it went.
  std::optional<std::string> openProject(const std::string& path);

  EditorChannel& channel() { return *channel_; }
  SpaceSwitcher& spaces() { return spaces_; }
  const FrontSession& front() const { return front_; }
  TerminalTabJump& terminals() { return *terminals_; }

 private:
  void focusDesktop(const SessionRow& row);
  void focusEditor(const SessionRow& row, std::int64_t seq);

  JumpServices s_;
  AttentionLinks links_;
  JumpRing& ring_;
  std::shared_ptr<EditorChannel> channel_;
  EditorWindowRaiser editors_;
  DesktopWindowRaiser desktop_;
  SpaceSwitcher spaces_;
  FrontSession front_;
  std::shared_ptr<TerminalTabJump> terminals_;
};

}  // namespace gp
