/*
 * Asks the kernel over a netlink socket for a dump of all unix sockets and picks the one bound to
 * the wanted abstract name. The request goes out once; the answer arrives as several datagrams,
 * each holding a run of records, and readRecord folds matching records into one Found until the
 * end marker comes. Nothing is kept between calls, and the netlink socket is closed on each path
 * that opened it.
 */
#include "platform/system/AbstractSocketHolder.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace gp {

namespace {

// The kernel's states of a unix socket, as TCP names them.
constexpr unsigned kListen = 10;

struct Found {
  AbstractSocketHolder holder;
  bool any = false;
};

// One socket's record: kept when it carries `name`.
void readRecord(const nlmsghdr* header, const std::string& name, Found& found) {
  // A record too short for the fixed part is skipped, which also keeps the subtraction for `left`
  // below from going negative.
  if (header->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) return;
  const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
  std::optional<uid_t> uid;
  bool named = false;
  int left = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
  for (const auto* attr = reinterpret_cast<const rtattr*>(message + 1); RTA_OK(attr, left);
       attr = RTA_NEXT(attr, left)) {
    const auto* data = static_cast<const char*>(RTA_DATA(attr));
    const std::size_t size = RTA_PAYLOAD(attr);
    if (attr->rta_type == UNIX_DIAG_NAME) {
      // An abstract name comes with its leading zero byte and no terminator: "abc" arrives as four
      // bytes, 0 a b c. The size is compared first, so a longer name with the same start does not
      // match and memcmp stays inside the attribute.
      named = size == name.size() + 1 && data[0] == '\0' && std::memcmp(data + 1, name.data(), name.size()) == 0;
    } else if (attr->rta_type == UNIX_DIAG_UID && size >= sizeof(std::uint32_t)) {
      std::uint32_t value = 0;
      std::memcpy(&value, data, sizeof value);
      uid = static_cast<uid_t>(value);
    }
  }
  if (!named) return;
  const bool listening = message->udiag_state == kListen;
  // The listener names its holder; an accepted connection only when nothing better was seen.
  if (found.any && (found.holder.listening || !listening)) return;
  // Replaces an earlier match only when that one was not listening and this one is; among equals
  // the first seen stays.
  found.holder = {uid, listening};
  found.any = true;
}

}  // namespace

std::optional<AbstractSocketHolder> abstractSocketHolder(const std::string& name) {
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct {
    nlmsghdr header;
    unix_diag_req request;
  } ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  ask.request.sdiag_family = AF_UNIX;
  // Every state is asked for, since a socket that is bound but not listening holds the name too.
  ask.request.udiag_states = ~0u;
  ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
    ::close(fd);
    return std::nullopt;
  }
  Found found;
  std::vector<char> buffer(32 * 1024);
  bool done = false;
  while (!done) {
    const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The kernel's NLMSG_OK compares a signed length with the unsigned
    // nlmsg_len, which some compilers refuse under -Werror; the same walk by hand.
    std::size_t left = static_cast<std::size_t>(n);
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data());
         left >= sizeof(nlmsghdr) && header->nlmsg_len >= sizeof(nlmsghdr) && header->nlmsg_len <= left;) {
      if (header->nlmsg_type == NLMSG_DONE || header->nlmsg_type == NLMSG_ERROR) {
        done = true;
        break;
      }
      if (header->nlmsg_type == SOCK_DIAG_BY_FAMILY) readRecord(header, name, found);
      const std::size_t step = NLMSG_ALIGN(header->nlmsg_len);
      // Records start at four-byte boundaries: a length of 45 moves on by 48. The last one may
      // lack its padding, so a step that reaches the end stops here before `left` can wrap.
      if (step >= left) break;
      left -= step;
      header = reinterpret_cast<nlmsghdr*>(reinterpret_cast<char*>(header) + step);
    }
  }
  ::close(fd);
  if (!found.any) return std::nullopt;
  return found.holder;
}

}  // namespace gp
