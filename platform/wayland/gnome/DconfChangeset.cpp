#include "platform/wayland/gnome/DconfChangeset.h"

namespace gp::wayland {
namespace {

using Bytes = std::vector<std::uint8_t>;

// How wide a container's framing offsets are: the smallest width whose
// largest value reaches past the whole container, offsets included.
std::size_t offsetWidth(std::size_t total) {
  if (total == 0) return 0;
  if (total <= 0xff) return 1;
  if (total <= 0xffff) return 2;
  if (total <= 0xffffffffu) return 4;
  return 8;
}

std::size_t totalSize(std::size_t body, std::size_t offsets) {
  if (body + offsets <= 0xff) return body + offsets;
  if (body + 2 * offsets <= 0xffff) return body + 2 * offsets;
  if (body + 4 * offsets <= 0xffffffffu) return body + 4 * offsets;
  return body + 8 * offsets;
}

void appendOffsets(Bytes& out, const std::vector<std::size_t>& ends, std::size_t width) {
  for (std::size_t end : ends) {
    for (std::size_t i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(end >> (8 * i)));
  }
}

void padTo8(Bytes& out) {
  while (out.size() % 8) out.push_back(0);
}

void appendString(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

Bytes stringList(const std::vector<std::string>& items) {
  Bytes out;
  std::vector<std::size_t> ends;
  for (const std::string& item : items) {
    appendString(out, item);
    ends.push_back(out.size());
  }
  appendOffsets(out, ends, offsetWidth(totalSize(out.size(), ends.size())));
  return out;
}

// A variant: its value, a zero byte, then the value's type.
Bytes variant(const DconfValue& value) {
  Bytes out;
  const char* type = "s";
  if (const auto* text = std::get_if<std::string>(&value)) {
    appendString(out, *text);
  } else {
    out = stringList(std::get<std::vector<std::string>>(value));
    type = "as";
  }
  out.push_back(0);
  for (const char* c = type; *c; ++c) out.push_back(static_cast<std::uint8_t>(*c));
  return out;
}

// One {smv} entry: the path, padding to the maybe's 8-byte alignment, the
// maybe (a present value of variable size is followed by a zero byte; a
// missing one takes no room), then the offset where the path ends.
Bytes entry(const DconfChange& change) {
  Bytes out;
  appendString(out, change.path);
  const std::size_t pathEnd = out.size();
  padTo8(out);
  if (change.value) {
    const Bytes v = variant(*change.value);
    out.insert(out.end(), v.begin(), v.end());
    out.push_back(0);
  }
  appendOffsets(out, {pathEnd}, offsetWidth(totalSize(out.size(), 1)));
  return out;
}

}  // namespace

std::vector<std::uint8_t> serialiseChangeset(const std::vector<DconfChange>& changes) {
  Bytes out;
  std::vector<std::size_t> ends;
  for (const DconfChange& change : changes) {
    padTo8(out);
    const Bytes e = entry(change);
    out.insert(out.end(), e.begin(), e.end());
    ends.push_back(out.size());
  }
  appendOffsets(out, ends, offsetWidth(totalSize(out.size(), ends.size())));
  return out;
}

}  // namespace gp::wayland
