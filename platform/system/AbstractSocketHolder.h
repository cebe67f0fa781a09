#pragma once
// Who holds a name in the abstract socket namespace, as the kernel's table of
// unix sockets tells it (sock_diag, what `ss -x` reads): the owner's uid and
// whether the socket listens. Any user of the machine may bind any such name,
// and a socket that is bound but does not listen cannot be asked who it is
// (connect() is refused): this table is the only way to name it.
#include <sys/types.h>

#include <optional>
#include <string>

namespace gp {

struct AbstractSocketHolder {
  std::optional<uid_t> uid;  // none on kernels that do not report it (before 5.3)
  bool listening = false;
};

// The socket bound to `name` (without the leading zero byte); none when no
// socket holds it or the table cannot be read. A listening socket is chosen
// over the connections it accepted, which carry its name too.
std::optional<AbstractSocketHolder> abstractSocketHolder(const std::string& name);

}  // namespace gp
