#pragma once
// One-line messages from a later start of a program to its running copy, over
// a unix stream socket: the instance lock's (a name in the abstract
// namespace, written "@name"), or one in a private folder. Each side checks that the other
// runs as the same user; the sender never connects through a link. The
// listener answers "ok" once it has handled a message, so the sender knows it
// arrived. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class InstanceLock;
class MainLoop;

class InstanceListener {
 public:
  using Handler = std::function<void(const std::string& message)>;
  // Binds `socketPath` (a stale socket of ours there is replaced; anything
  // else there is an error) and hands each message to `onMessage`.
  static Expected<std::unique_ptr<InstanceListener>> listen(MainLoop& loop, const std::string& socketPath,
                                                             Handler onMessage);
  // Listens on the socket of an acquired lock, which must outlive the
  // listener and keeps its socket.
  static Expected<std::unique_ptr<InstanceListener>> listen(MainLoop& loop, const InstanceLock& lock,
                                                             Handler onMessage);
  ~InstanceListener();  // stops; closes and removes a socket of its own
  InstanceListener(const InstanceListener&) = delete;
  InstanceListener& operator=(const InstanceListener&) = delete;

  // A message is one line of at most this many bytes (its line feed not
  // counted), however it is split; a peer that sends more, or no whole line
  // within kPeerSeconds, is dropped. A later start sends its line as soon as
  // it is connected, so a peer that stays silent this long holds a place for
  // nothing. A peer past kMaxPeers takes the place of the one waiting
  // longest, which is hung up on (a sender tries again), once that one had a
  // turn of the loop to be read: silent peers never keep a later start out.
  static constexpr std::size_t kMaxMessage = 256;
  static constexpr double kPeerSeconds = 0.5;
  static constexpr std::size_t kMaxPeers = 8;

 private:
  struct Peer {
    int fd = -1;
    std::string received;
    LoopHandle source;
  };
  InstanceListener(MainLoop& loop, std::string path, int fd, Handler onMessage);
  void acceptPeers();
  void readPeer(std::uint64_t id);
  void dropPeer(std::uint64_t id);

  MainLoop& loop_;
  std::string path_;  // empty for a lock's socket, which the listener does not own
  int fd_;
  Handler onMessage_;
  LoopHandle source_;
  std::map<std::uint64_t, Peer> peers_;
  std::uint64_t nextPeer_ = 0;
  WeakPtrFactory<InstanceListener> weak_{this};  // last: dies before the members its callbacks use
};

// Sends `message` (one line, without its line feed) to the listener at
// `socketPath` and waits for its answer. While nothing listens there yet (the
// running copy is still starting), or the listener is busy (its queue full,
// a hang-up before the answer), it tries again until `timeoutSeconds`.
Expected<void> sendToInstance(const std::string& socketPath, const std::string& message, double timeoutSeconds);

}  // namespace gp
