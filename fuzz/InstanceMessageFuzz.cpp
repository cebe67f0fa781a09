// Any bytes from a local client of the instance socket, sent in pieces (a
// 0xFF byte ends a piece, and the listener reads between pieces): no crash;
// the running copy hands over at most one message per client, the client's
// first line, never holding a line feed and never longer than the bound.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/system/InstanceChannel.h"

namespace {

int connectTo(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  gp::fuzz::check(fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using gp::InstanceListener;
  static gp::ManualScheduler loop;
  static std::vector<std::string> received;
  static const std::string socket = gp::fuzz::scratchDir() + "/instance.sock";
  static auto listener = InstanceListener::listen(loop, socket, [](const std::string& m) { received.push_back(m); });
  gp::fuzz::check(static_cast<bool>(listener));
  received.clear();

  const int client = connectTo(socket);
  loop.runUntilIdle();
  std::string sent;
  std::size_t start = 0;
  while (start <= size) {
    std::size_t end = start;
    while (end < size && data[end] != 0xFF) ++end;
    if (end > start) {
      const ssize_t n = ::send(client, data + start, end - start, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) sent.append(reinterpret_cast<const char*>(data) + start, static_cast<std::size_t>(n));
    }
    loop.runUntilIdle();
    start = end + 1;
  }
  ::close(client);
  loop.runUntilIdle();
  loop.advance(InstanceListener::kPeerSeconds + 1);

  gp::fuzz::check(received.size() <= 1);
  if (!received.empty()) {
    const std::string& message = received[0];
    gp::fuzz::check(message.size() <= InstanceListener::kMaxMessage);
    gp::fuzz::check(sent.compare(0, message.size() + 1, message + "\n") == 0);
  }
  return 0;
}
