#pragma once
// One copy of the app per user. The first start takes the lock named after
// its place (InstancePlace, a socket name with nothing on disk) and the lock
// file in the place's private folder, and listens on both; a later start
// finds a lock taken, asks the running copy to open again (which shows its
// main window on Sessions) or to run a hot key's action (`glimmerpod --hotkey
// <word>`, which a desktop's own keybindings start) and ends.
//
// The name alone decides while a copy of this user listens there: a removed
// or emptied folder cannot undo it. A name taken by anything else (another
// user's program, listening or not) is never handed over to or waited on:
// the folder's lock decides then, and the log says what holds the name. Both
// locks are taken, so copies that found the name differently still agree.
// When neither can be used the app runs anyway, unguarded, and says why.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/HotKeyAction.h"
#include "app/program/InstancePlace.h"
#include "platform/foundation/Expected.h"
#include "platform/system/FileLock.h"
#include "platform/system/InstanceLock.h"

namespace gp {

class InstanceListener;
class MainLoop;
class MediaClock;
class SystemLog;

class SingleInstance {
 public:
  // The message a later start sends.
  static constexpr const char* kReopen = "reopen";
  // Followed by an action's word: "hotkey next".
  static constexpr const char* kHotKeyPrefix = "hotkey ";
  // How long a later start waits for the running copy's answer.
  static constexpr double kHandOverSeconds = 5;
  // At most one log line per this many seconds for requests to open again:
  // any process of the user may send them, as often as it likes.
  static constexpr double kReopenLogSeconds = 10;

  SingleInstance(const InstancePlace& place, SystemLog& log);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool anotherCopyRuns() const { return anotherCopy_; }
  // In a later start: asks the running copy to open again. The exit status
  // for this copy: 0 once the running copy answered, 1 when it did not.
  int handOver();
  // In a later start: asks the running copy to run a hot key's action; the
  // exit status as for handOver().
  int handOverHotKey(HotKeyAction action);
  // In the running copy: each request of a later start calls `onReopen`,
  // or `onHotKey` with a known action (other words are ignored). The log
  // then says what holds the instance name, when it is not this copy.
  void listen(MainLoop& loop, const MediaClock& clock, std::function<void()> onReopen,
              std::function<void(HotKeyAction)> onHotKey = {});

 private:
  void noteReopen(double now);

  int handOverTo(const std::string& message);
  // What this copy found at its place, when the log should know: empty when
  // the name and the folder both guard it.
  std::string whatHoldsTheName(const Expected<InstanceLock>& name, const Expected<FileLock>& file) const;

  SystemLog& log_;
  InstancePlace place_;
  bool anotherCopy_ = false;
  std::string handOverAddress_;  // where the running copy is, in a later start
  std::string placeNote_;        // logged once this copy listens
  std::optional<InstanceLock> nameLock_;
  std::optional<FileLock> fileLock_;
  // Before the locks go: one listens on the name lock's socket.
  std::unique_ptr<InstanceListener> nameListener_;
  std::unique_ptr<InstanceListener> folderListener_;
  std::optional<double> lastReopenLine_;
  std::uint64_t unloggedReopens_ = 0;
};

}  // namespace gp
