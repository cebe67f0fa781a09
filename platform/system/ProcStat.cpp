#include "platform/system/ProcStat.h"

#include <charconv>
#include <limits>
#include <vector>

namespace gp {
namespace {

template <typename T>
bool parseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parsePid(std::string_view text, pid_t& out) {
  long long v = 0;
  if (!parseNumber(text, v)) return false;
  if (v < std::numeric_limits<pid_t>::min() || v > std::numeric_limits<pid_t>::max()) return false;
  out = static_cast<pid_t>(v);
  return true;
}

}  // namespace

std::optional<ProcStat> parseProcStat(std::string_view line) {
  std::size_t open = line.find('(');
  std::size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return std::nullopt;
  }
  ProcStat st;
  std::string_view head = line.substr(0, open);
  while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
  if (!parsePid(head, st.pid) || st.pid <= 0) return std::nullopt;
  st.command = std::string(line.substr(open + 1, close - open - 1));

  // Fields after the name, counted from 3 (state) as the kernel documents them.
  std::vector<std::string_view> fields;
  std::string_view rest = line.substr(close + 1);
  std::size_t pos = 0;
  while (fields.size() < 20) {
    while (pos < rest.size() && (rest[pos] == ' ' || rest[pos] == '\n')) ++pos;
    if (pos >= rest.size()) break;
    std::size_t end = rest.find_first_of(" \n", pos);
    if (end == std::string_view::npos) end = rest.size();
    fields.push_back(rest.substr(pos, end - pos));
    pos = end;
  }
  if (fields.size() < 20) return std::nullopt;
  if (fields[0].size() != 1) return std::nullopt;
  st.state = fields[0][0];
  long long tty = 0;
  if (!parsePid(fields[1], st.parentPid) || !parsePid(fields[2], st.processGroup) ||
      !parsePid(fields[3], st.session) || !parseNumber(fields[4], tty) ||
      !parsePid(fields[5], st.terminalForegroundGroup) || !parseNumber(fields[6], st.flags) ||
      !parseNumber(fields[19], st.startTicks)) {
    return std::nullopt;
  }
  // The kernel prints the device number as a signed int; keep its 32 bits.
  if (tty < std::numeric_limits<std::int32_t>::min() || tty > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  st.terminalDevice = static_cast<std::uint32_t>(tty);
  return st;
}

unsigned deviceMajor(std::uint32_t device) { return (device >> 8) & 0xfffu; }

unsigned deviceMinor(std::uint32_t device) {
  return (device & 0xffu) | ((device >> 12) & 0xfff00u);
}

std::uint32_t encodeDevice(unsigned major, unsigned minor) {
  return (minor & 0xffu) | ((major & 0xfffu) << 8) | ((minor & ~0xffu) << 12);
}

std::optional<unsigned> pseudoTerminalNumber(std::uint32_t device) {
  // Pseudo-terminal slaves use majors 136 to 143, 256 minors to each major in
  // the old numbering; newer kernels give every one major 136 and a wide minor.
  unsigned major = deviceMajor(device);
  if (major < 136 || major > 143) return std::nullopt;
  return deviceMinor(device) + (major - 136) * 256;
}

std::string terminalNameFromPath(std::string_view path) {
  constexpr std::string_view dev = "/dev/";
  if (path.substr(0, dev.size()) != dev) return {};
  std::string name;
  for (char c : path.substr(dev.size())) {
    if (c != '/') name.push_back(c);
  }
  return name;
}

}  // namespace gp
