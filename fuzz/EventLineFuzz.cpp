// Any bytes as log lines: the decoder must not crash, must agree with and
// without the compact-line shortcut, and must decode the same lines in bulk
// as one by one; leaving titles in the log changes nothing but the title,
// which then names its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <simdjson.h>

#include "app/usage/EventLineDecoder.h"
#include "app/usage/StringPool.h"
#include "app/usage/UsageEventList.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static gp::EventLineDecoder fast(4096);
  static gp::EventLineDecoder general(4096, /*compactShortcut=*/false);
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string padded = text;
  padded.append(simdjson::SIMDJSON_PADDING, ' ');
  gp::UsageEventList bulk;
  const auto counts = fast.decodeLines(padded.data(), text.size(), bulk);
  check(bulk.size() == counts.events);
  gp::UsageEventList inLog;
  check(fast.decodeLines(padded.data(), text.size(), inLog, 0).events == counts.events);

  gp::StringPool pool;
  std::size_t decoded = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    const std::string_view line(text.data() + start, nl - start);
    const std::size_t lineAt = start;
    start = nl + 1;
    if (line.empty()) continue;
    const auto a = fast.decodeLine(line, pool);
    const auto b = general.decodeLine(line, pool);
    check(a.has_value() == b.has_value());
    if (!a) continue;
    const gp::UsageEventFields fa = a->fields(), fb = b->fields();
    // In bulk a compact line's shared parts are found from its bytes: the
    // same event as one by one.
    check(bulk.snapshot()[decoded].fields() == fa);
    check(fa.ts == fb.ts && fa.date == fb.date && fa.event == fb.event && fa.project == fb.project &&
          fa.title == fb.title && fa.tty == fb.tty && fa.tok_in == fb.tok_in && fa.tok_out == fb.tok_out &&
          fa.tok_cache_w == fb.tok_cache_w && fa.tok_cache_r == fb.tok_cache_r &&
          fa.api_calls == fb.api_calls && fa.model == fb.model);
    gp::UsageEventFields fl = inLog.snapshot()[decoded].fields();
    check(!fl.title && inLog.snapshot()[decoded].titleLine() ==
                           (fa.title ? std::optional<std::uint64_t>(lineAt) : std::nullopt));
    fl.title = fa.title;
    check(fl == fa);
    ++decoded;
  }
  check(decoded == counts.events);
  return 0;
}
