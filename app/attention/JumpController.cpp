/*
 * Turns a session row into a jump: the row is refreshed from the published sessions, logged, given
 * a jump number and sent to the desktop app, an editor or a terminal tab. An editor jump has two
 * strands: the raise and the ring are asked for at once, while the extension's terminal request
 * goes through the jump queue and back to the main loop. Opening a project takes the same path
 * when a published session already sits in the folder.
 */
#include "app/attention/JumpController.h"

#include "app/attention/EditorChannel.h"
#include "app/attention/JumpRing.h"
#include "app/attention/ProjectOpenProblem.h"
#include "app/attention/TerminalTabJump.h"
#include "app/core/PublishedSessions.h"
#include "app/settings/SessionStatus.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TaskQueue.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Workspace.h"

namespace gp {

// Members are built in the order the class declares them, so channel_ must stay declared before
// editors_ and terminals_, which are handed *channel_.
JumpController::JumpController(const JumpServices& services, const AttentionLinks& links, JumpRing& ring)
    : s_(services),
      links_(links),
      ring_(ring),
      channel_(EditorChannel::create({services.loop, services.wall, services.log, links.sessions,
                                      services.workspace, links.dataDir, services.home})),
      editors_({services.workspace, services.accessibility, services.windows, links.editorWindows,
                links.jumpQueue, *channel_, services.log, services.home}),
      desktop_({links.desktopWindows, services.accessibility, services.windows, links.jumpQueue, services.log}),
      spaces_(services.spaces, services.workspace, services.log),
      front_(services.workspace, links.desktopWindows, links.dataDir),
      terminals_(TerminalTabJump::create({services.loop, services.queues, services.scripts, services.workspace,
                                          ring, *channel_, links.acknowledgements, links.requests,
                                          services.settings, services.log, services.terminalShownIn})) {}

JumpController::~JumpController() = default;

void JumpController::focus(const SessionRow& passed, const std::string& asker) {
  // The list may show a row older than the last publish.
  const SessionRow* fresher = nullptr;
  const std::string id = passed.id();
  for (const SessionRow& row : links_.sessions.rows()) {
    if (row.id() == id) {
      fresher = &row;
      break;
    }
  }
  // A copy, because openProject passes an element of the published rows itself: the jump keeps its
  // values if those rows are replaced. A session no longer published is jumped to with the row as
  // passed.
  const SessionRow row = fresher ? *fresher : passed;
  s_.log.log("GP jump:", asker + " → " + row.display() + " status=" + std::string(statusWord(row.status)) +
                             " tty=" + row.tty + " shellPid=" + std::to_string(row.shellPid));
  // Desktop jumps take a number too, though they do not pass it on: it makes the isCurrent check
  // of an earlier editor jump fail.
  const std::int64_t seq = channel_->beginJump();
  if (row.isDesktop) {
    focusDesktop(row);
  } else if (!row.terminalApp) {
    focusEditor(row, seq);
  } else {
    terminals_->jump(row, seq);
  }
}

void JumpController::focusEditor(const SessionRow& row, std::int64_t seq) {
  const bool viaExtension = row.shellPid > 0 && channel_->extensionInstalled(row.editor);
  if (viaExtension) ring_.armJump(row.shellPid);
  // An editor served to a browser has no window of its own: the browser's
  // window that shows it comes forward, and the ring looks there.
  std::optional<pid_t> browser;
  if (row.editorInBrowser) {
    browser = editors_.raiseInBrowser(row.cwd);
  } else {
    editors_.raise(row.cwd, row.editor);
  }
  if (viaExtension) {
    // Queued behind the raise on the serial jump queue, so the request is
    // written at least 0.15 s after the window came forward.
    // The request is bound here, on the main thread; the queue only carries
    // it, and the main loop runs it while the channel lives.
    WeakBound request(channel_->weakPtr(), [seq, shell = row.shellPid](EditorChannel& c) {
      // If jump 7 is still waiting when jump 8 begins, 7 stops here and cannot pull the focus back
      // to its own terminal.
      if (!c.isCurrent(seq)) return;
      c.requestTerminalFocus(shell);
      c.verifyTerminalFocus(shell, seq, 0);
    });
    // Captures the loop and the weak request, not this, so the task does not touch the controller
    // when it runs.
    links_.jumpQueue.async(
        [&loop = s_.loop, request = std::move(request)] { loop.after(kFocusRequestDelay, request); });
  }
  const std::string desktopId(rawValue(row.editor));
  pid_t editorPid = 0;
  if (row.editorInBrowser) {
    // Without a browser window there is no process to ring; a terminal request queued above still
    // goes its way.
    if (!browser) return;
    editorPid = *browser;
  } else {
    auto apps = s_.workspace.runningApplications(desktopId);
    if (apps.empty()) return;
    editorPid = apps.front().pid;
  }
  TerminalFocusRing::PaneRing pane;
  pane.editorPid = editorPid;
  pane.shellPid = viaExtension ? row.shellPid : 0;
  pane.status = row.status;
  pane.editorDesktopId = desktopId;
  pane.caption = RingCaption::of(row, s_.settings);
  pane.rowId = row.id();
  ring_.highlight(pane, true, viaExtension);
}

std::optional<std::string> JumpController::openProject(const std::string& path) {
  // The match is exact: a session in /a/b does not count for /a. The first matching row wins, and
  // returning right after the jump keeps the loop off rows the jump may have changed.
  for (const SessionRow& row : links_.sessions.rows()) {
    if (row.cwd == path) {
      focus(row, "recent project");
      return std::nullopt;
    }
  }
  s_.log.log("GP recent:", "open " + path + " in VSCode");
  const EditorApp editor = EditorApp::vscode;
  if (Expected<void> opened = channel_->open(path, std::string(rawValue(editor))); !opened)
    return projectOpenProblem(s_.settings, editor, opened.error());
  channel_->requestTerminalOpen(path);
  return std::nullopt;
}

}  // namespace gp
