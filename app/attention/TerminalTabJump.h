#pragma once
// The jump into a terminal's tab: the script that selects the tab by
// its device runs on a queue of its own, never on the main thread (the
// script runner kills a script that outlives its time-out), and what follows
// comes back through the main queue in the order the jumps were made: the
// ring around the terminal's window, unless a later jump took over by then,
// and the acknowledgement of a finished session with a refresh. A terminal
// name that is empty or not plain runs no script and gets no ring. The same
// queue answers which terminal a window shows, behind the jumps before.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "platform/foundation/Expected.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class Acknowledgements;
class AppSettings;
class CoreRequests;
class EditorChannel;
class JumpRing;
class MainLoop;
class QueueFactory;
class ScriptRunner;
class SerialQueue;
class SystemLog;
class Workspace;

class TerminalTabJump {
 public:
  static constexpr const char* kQueueLabel = "glimmerpod.jump.script";

  // Every reference must outlive the jump; the script runner also the
  // queue's work (the queue waits for a running script when it goes).
  struct Parts {
    MainLoop& loop;
    QueueFactory& queues;
    ScriptRunner& scripts;
    Workspace& workspace;
    JumpRing& ring;
    const EditorChannel& channel;  // whether a jump is still the latest
    Acknowledgements& acknowledgements;
    CoreRequests& requests;
    const AppSettings& settings;
    SystemLog& log;
    // Whether a window shows a terminal (JumpServices::terminalShownIn).
    std::function<bool(const std::string& terminal, std::uint32_t window)> shownIn = {};
  };
  static std::shared_ptr<TerminalTabJump> create(Parts parts);

  // `row` has a terminal application; `seq` is the jump's number.
  void jump(const SessionRow& row, std::int64_t seq);

  // Whether it can tell which terminal a window shows.
  bool tellsWindows() const { return static_cast<bool>(p_.shownIn); }
  // The first of `terminals` that window `window` shows, asked on the
  // script queue behind the jumps queued before; `done` gets it (none when
  // it shows none) on the main loop, while this object lives.
  void findShownIn(std::uint32_t window, std::vector<std::string> terminals,
                   std::function<void(const std::optional<std::string>&)> done);

 private:
  explicit TerminalTabJump(Parts parts);
  void finish(const SessionRow& row, std::int64_t seq, bool ring);

  Parts p_;
  std::shared_ptr<SerialQueue> queue_;
  // Last: dies first. Its pointers travel through the script queue and are
  // looked at back on the main thread only.
  WeakPtrFactory<TerminalTabJump> weak_{this};
};

}  // namespace gp
