// Any bytes as a hook event's standard input, under each status word: the
// hook must not crash, and the events log it appends to must hold only whole
// lines, each one JSON object. The same bytes read as a transcript record
// (bounded by JsonDoc::kRecordLimits) are a document exactly when they are
// one without bounds, and what is kept whole reads the same.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "companions/hook/HookFileStore.h"
#include "companions/hook/HookRunner.h"
#include "companions/hook/JsonDoc.h"
#include "fuzz/FuzzSupport.h"

namespace {

class QuietSounds : public gp::hook::SoundPlayer {
 public:
  void play(gp::hook::AlertKind) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gp::hook;
  if (size < 1) return 0;
  static const char* const kWords[] = {"working", "done", "needs", "session-start", "session-end"};
  const std::string dir = gp::fuzz::scratchDir() + "/data";
  static HookFileStore store(dir, [](const std::string&) {});
  static const bool prepared = store.prepare();
  gp::fuzz::check(prepared);
  gp::fuzz::emptyDir(dir);

  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto whole = JsonDoc::parse(text);
  const auto bounded = JsonDoc::parse(text, JsonDoc::kRecordLimits);
  // Inputs here are far below the node and text bounds: only what is kept
  // of deep values differs, never whether the bytes are a document.
  gp::fuzz::check(whole.has_value() == bounded.has_value());
  if (whole && whole->root().isObject()) {
    for (const auto& [key, ignored] : whole->root().members()) {
      if (key.size() > JsonDoc::kRecordLimits.maxKeyBytes) continue;  // a cut key is no key
      const JsonValue a = whole->root()[key], b = bounded->root()[key];
      gp::fuzz::check(b.present() && b.int64() == a.int64() && b.boolean() == a.boolean());
      if (!b.cut()) gp::fuzz::check(b.string() == a.string());
    }
  }

  HookInput input;
  input.status = kWords[data[0] % std::size(kWords)];
  input.payload.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  input.terminal = (data[0] & 4) ? "pts7" : "";
  input.ownCwd = "/nonexistent/fallback";
  input.now = 1'800'000'000.5;
  input.date = "2027-01-15";
  input.turnEndWait = 0;
  input.sessionEndWait = 0;
  QuietSounds sounds;
  HookRunner(input, store, sounds).run();

  const std::string log = gp::fuzz::readFile(dir + "/events.jsonl");
  gp::fuzz::check(log.empty() || log.back() == '\n');
  for (std::size_t start = 0; start < log.size();) {
    const std::size_t end = log.find('\n', start);
    const auto line = std::string_view(log).substr(start, end - start);
    const auto doc = JsonDoc::parse(line);
    gp::fuzz::check(doc && doc->root().isObject());
    start = end + 1;
  }
  return 0;
}
