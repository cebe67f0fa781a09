/*
 * Raises a terminal tab by running a script on a serial queue, then hands the result back to the
 * main loop, where finish() rings the window and acknowledges a finished session. Refused names
 * skip the queue and go straight to finish() without a ring. Window lookups share the same queue,
 * so they wait for the scripts queued ahead of them. Queued work carries a weak pointer that is
 * tested only after the hop back to the loop.
 */
#include "app/attention/TerminalTabJump.h"

#include "app/attention/EditorChannel.h"
#include "app/attention/JumpRing.h"
#include "app/attention/TerminalJumpScript.h"
#include "app/core/Acknowledgements.h"
#include "app/core/CoreRequests.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/TaskQueue.h"
#include "platform/system/ScriptRunner.h"
#include "platform/system/TerminalDevice.h"
#include "platform/system/Workspace.h"

namespace gp {

std::shared_ptr<TerminalTabJump> TerminalTabJump::create(Parts parts) {
  // The constructor is private, so std::make_shared could not reach it.
  return std::shared_ptr<TerminalTabJump>(new TerminalTabJump(std::move(parts)));
}

// p_ takes a copy rather than moving, so parts is still whole when the queue is made from it.
TerminalTabJump::TerminalTabJump(Parts parts) : p_(parts), queue_(parts.queues.makeSerial(kQueueLabel)) {}

void TerminalTabJump::jump(const SessionRow& row, std::int64_t seq) {
  if (row.tty.empty()) {
    // A session whose host is unknown may run on no terminal at all.
    p_.log.log("GP jump:", "session in " + row.folder + " runs on no terminal → nothing raised");
    finish(row, seq, false);
    return;
  }
  if (!isPlainTerminalName(row.tty)) {
    p_.log.log("GP jump:", "terminal name \"" + row.tty + "\" is not plain → no script");
    finish(row, seq, false);
    return;
  }
  const std::string script = terminalJumpScript("/dev/" + row.tty);
  // The work runs off the main thread, so it uses only references to the runner and the loop plus
  // copies of its own; members are touched after the hop back, once weak has been tested.
  queue_->async([&scripts = p_.scripts, &loop = p_.loop, weak = weak_.weakPtr(), script, row, seq] {
    Expected<std::string> ran = scripts.run(script);
    std::string failure = ran ? std::string() : ran.error().message;
    std::string said = ran ? *ran : std::string();
    loop.async([weak, row, seq, failure, said] {
      if (!weak) return;
      if (!failure.empty()) weak->p_.log.log("GP jump:", "terminal script failed: " + failure + " → nothing raised");
      if (!said.empty()) weak->p_.log.log("GP jump:", said);
      weak->finish(row, seq, true);
    });
  });
}

void TerminalTabJump::findShownIn(std::uint32_t window, std::vector<std::string> terminals,
                                  std::function<void(const std::optional<std::string>&)> done) {
  // Without a way to tell, the answer comes at once, before this call returns, and not through the
  // loop.
  if (!p_.shownIn) {
    done(std::nullopt);
    return;
  }
  queue_->async([shownIn = p_.shownIn, &loop = p_.loop, weak = weak_.weakPtr(), window,
                 terminals = std::move(terminals), done = std::move(done)] {
    std::optional<std::string> shown;
    for (const std::string& terminal : terminals) {
      // Names that are not plain are passed over without asking, and the search ends at the first
      // match, so the order of the terminals decides.
      if (isPlainTerminalName(terminal) && shownIn(terminal, window)) {
        shown = terminal;
        break;
      }
    }
    loop.async([weak, done, shown] {
      if (weak) done(shown);
    });
  });
}

// The ring and the acknowledgement are independent: an outdated jump, or one whose terminal
// application no longer runs, gets no ring, yet a done session is still acknowledged. With ring
// set, row.terminalApp must hold a value, since it is dereferenced without a test.
void TerminalTabJump::finish(const SessionRow& row, std::int64_t seq, bool ring) {
  // A later jump rings its own target; this one's ring would cover it.
  if (ring && p_.channel.isCurrent(seq)) {
    const std::string desktopId(rawValue(*row.terminalApp));
    auto apps = p_.workspace.runningApplications(desktopId);
    if (!apps.empty()) {
      TerminalFocusRing::WindowRing window;
      window.appPid = apps.front().pid;
      window.desktopId = desktopId;
      window.status = row.status;
      window.pad = TerminalFocusRing::kTermWinPad;
      window.terminal = row.tty;
      window.caption = RingCaption::of(row, p_.settings);
      window.rowId = row.id();
      p_.ring.highlightWindow(window);
    }
  }
  if (row.status == SessionStatus::done) {
    p_.acknowledgements.acknowledge(row.id(), SessionStatus::done);
    p_.requests.refresh();
  }
}

}  // namespace gp
