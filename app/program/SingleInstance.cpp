/*
 * Decides whether this start is the only copy by two locks, a name and a file in a private folder,
 * and carries requests from later starts to the running copy. The constructor tries the name, then
 * the folder; either one held by another copy settles it and picks the address that the hand-over
 * calls send to. Otherwise the locks that were gained are kept, and listen() opens a listener for
 * each.
 */
#include "app/program/SingleInstance.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/SystemLog.h"
#include "platform/system/InstanceChannel.h"

namespace gp {

namespace {

// The folder's lock, in the folder made private first (the runtime folder
// must be a real folder of ours).
Expected<FileLock> takeFolderLock(const InstancePlace& place) {
  // A folder that cannot be used comes back as an error, which the constructor tells apart from a
  // lock that another copy holds.
  if (auto made = files::makePrivateDir(place.folder, place.root); !made) {
    return makeError("cannot use " + place.folder + ": " + made.error().message, made.error().code);
  }
  return FileLock::tryAcquire(place.lockFile());
}

}  // namespace

SingleInstance::SingleInstance(const InstancePlace& place, SystemLog& log) : log_(log), place_(place) {
  auto name = InstanceLock::tryAcquire(place.lockName());
  if (name && name->state() == InstanceLock::State::AnotherCopy) {
    anotherCopy_ = true;
    handOverAddress_ = place.socketAddress();
    return;
  }
  // Tried even when the name was free, since a running copy may hold only the folder. An error
  // here does not stop the start: it goes on with the name alone, or with neither lock.
  auto file = takeFolderLock(place);
  if (file && !file->acquired()) {
    // A copy holds the folder's lock: it is the one, whoever has the name
    // (this start lets go of it, if it took it).
    anotherCopy_ = true;
    handOverAddress_ = place.socketFile();
    return;
  }
  // Must come before the moves below, while both results still hold their locks.
  placeNote_ = whatHoldsTheName(name, file);
  if (name && name->acquired()) nameLock_.emplace(std::move(*name));
  if (file) fileLock_.emplace(std::move(*file));
}

// Builds the note that listen() logs, empty when nothing is wrong with either lock. The
// constructor has already returned for a file lock held elsewhere, so a file without an error is
// one this copy holds.
std::string SingleInstance::whatHoldsTheName(const Expected<InstanceLock>& name,
                                             const Expected<FileLock>& file) const {
  const std::string at = "the instance name " + place_.socketAddress();
  std::string nameProblem;
  if (!name) {
    nameProblem = name.error().message;
  } else if (name->state() == InstanceLock::State::TakenByOther) {
    nameProblem = at + " is taken by " + name->takenBy();
  }
  if (nameProblem.empty()) {
    // The name guards this copy; without the folder, a removed folder is all that is lost.
    return file ? std::string() : "only " + at + " guards this copy: " + file.error().message;
  }
  if (file) return nameProblem + "; later starts find this copy through " + place_.socketFile();
  return "cannot make sure only one copy runs: " + nameProblem + ", and " + file.error().message;
}

SingleInstance::~SingleInstance() = default;

int SingleInstance::handOverTo(const std::string& message) {
  auto sent = sendToInstance(handOverAddress_, message, kHandOverSeconds);
  if (!sent) {
    log_.log("GP app:", "another copy is running but did not answer: " + sent.error().message);
    return 1;
  }
  return 0;
}

int SingleInstance::handOver() {
  const int status = handOverTo(kReopen);
  if (status == 0) log_.log("GP app:", "another copy is running; it shows its window instead");
  return status;
}

// The prefix and the action's word travel as one message, which the handler in listen() takes
// apart again.
int SingleInstance::handOverHotKey(HotKeyAction action) {
  return handOverTo(kHotKeyPrefix + std::string(hotKeyWord(action)));
}

void SingleInstance::listen(MainLoop& loop, const MediaClock& clock, std::function<void()> onReopen,
                            std::function<void(HotKeyAction)> onHotKey) {
  // Said by the copy that runs, not by a start that only hands over or ends.
  if (!placeNote_.empty()) log_.log("GP app:", placeNote_);
  // Keeps references to this object and the clock, so both must outlive the listeners.
  InstanceListener::Handler handler = [this, &clock, onReopen = std::move(onReopen),
                                       onHotKey = std::move(onHotKey)](const std::string& message) {
    if (message == kReopen) {
      noteReopen(clock.now());
      onReopen();
      return;
    }
    const std::string_view prefix = kHotKeyPrefix;
    // A message of another form, or a word that names no action, is dropped without a log line.
    if (!onHotKey || !message.starts_with(prefix)) return;
    if (auto action = hotKeyActionFromWord(std::string_view(message).substr(prefix.size()))) onHotKey(*action);
  };
  auto take = [this](Expected<std::unique_ptr<InstanceListener>> listener, std::unique_ptr<InstanceListener>& into) {
    if (listener) {
      into = std::move(*listener);
    } else {
      log_.log("GP app:", "a later start cannot reach this copy: " + listener.error().message);
    }
  };
  // Each listener gets the same handler, and a failure of one is logged without keeping the other
  // from opening.
  if (nameLock_) take(InstanceListener::listen(loop, *nameLock_, handler), nameListener_);
  if (fileLock_) take(InstanceListener::listen(loop, place_.socketFile(), handler), folderListener_);
}

// Limits the log lines only; the window opens on every request. Time counts from the last line
// written, so a steady stream still logs now and then: after one line, three requests within the
// interval are counted, and the next one past it logs "3 more requests".
void SingleInstance::noteReopen(double now) {
  if (lastReopenLine_ && now - *lastReopenLine_ < kReopenLogSeconds) {
    ++unloggedReopens_;
    return;
  }
  std::string line = "started again: opening the window";
  if (unloggedReopens_ > 0) line += " (" + std::to_string(unloggedReopens_) + " more requests since the last line)";
  log_.log("GP app:", line);
  lastReopenLine_ = now;
  unloggedReopens_ = 0;
}

}  // namespace gp
