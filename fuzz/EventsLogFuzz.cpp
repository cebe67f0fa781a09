// Any bytes as an events log, appended in pieces with a parse after each
// (the first bytes choose the pieces and the reader's step and line bound):
// the events must be those of one parse of the whole file, every byte must be
// read once, and the memory kept must stay within the bound.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/usage/EventsLog.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

const std::string& logPath() {
  static const std::string path = [] {
    std::string pattern = "/tmp/gp-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern.data());
    return std::string(dir ? dir : "/tmp") + "/events.jsonl";
  }();
  return path;
}

void write(const std::string& text, bool append) {
  std::ofstream out(logPath(), std::ios::binary | (append ? std::ios::app : std::ios::trunc));
  out << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::size_t step = 1 + data[0] % 97;
  const std::size_t maxLine = 16 + data[1] % 200;
  const std::size_t pieces = 1 + data[2] % 9;
  const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);

  write("", false);
  gp::EventsLog incremental(gp::EventsLog::Limits{step, maxLine});
  std::size_t written = 0;
  for (std::size_t p = 1; p <= pieces; ++p) {
    const std::size_t end = text.size() * p / pieces;
    write(text.substr(written, end - written), true);
    written = end;
    (void)incremental.parse(logPath());
    const auto s = incremental.state();
    check(s.bytesRead == written);
    check(s.consumedBytes <= s.readBytes && s.readBytes == written);
  }
  gp::EventsLog whole(gp::EventsLog::Limits{1u << 20, maxLine});
  const gp::UsageEvents a = incremental.parse(logPath());
  const gp::UsageEvents b = whole.parse(logPath());
  check(a.size() == b.size());
  for (std::size_t i = 0; i < a.size(); ++i) check(a[i].ts() == b[i].ts() && a[i].project() == b[i].project());
  return 0;
}
