// Any bytes as a session's transcript, read from its end as the app and the
// hook read it: no crash; the hook's backward line reader hands over the same
// non-empty lines, newest first, whatever its chunk size; the app's newest
// record carries a context size of at least one token and a model only when
// it names one; the hook's turn usage counts nothing below zero.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/discovery/TranscriptReader.h"
#include "companions/hook/BackwardLineReader.h"
#include "companions/hook/TurnUsage.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::vector<std::string> linesBackward(const std::string& path, std::uint64_t maxBytes, std::size_t chunk) {
  std::vector<std::string> out;
  auto reader = gp::hook::BackwardLineReader::open(path, maxBytes, chunk);
  gp::fuzz::check(reader.has_value());
  while (auto line = reader->previous()) out.emplace_back(*line);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t chunk = 1 + data[0] % 64;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path = gp::fuzz::scratchDir() + "/transcript.jsonl";
  gp::fuzz::writeFile(path, text);

  // Lines newest first, empty ones passed over, no line feed inside.
  std::vector<std::string> expected;
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t nl = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    const std::size_t start = nl == std::string::npos ? 0 : nl + 1;
    if (end > start) expected.push_back(text.substr(start, end - start));
    if (nl == std::string::npos) break;
    end = nl;
  }
  gp::fuzz::check(linesBackward(path, text.size(), chunk) == expected);
  gp::fuzz::check(linesBackward(path, text.size(), gp::hook::BackwardLineReader::kChunk) == expected);

  for (bool skipSidechain : {false, true}) {
    const auto info = gp::TranscriptReader::lastAssistantInfo(path, text.size(), skipSidechain);
    if (!info) continue;
    gp::fuzz::check(info->ctxTokens > 0);
    gp::fuzz::check(!info->model || info->model->rfind("claude-", 0) == 0);
  }

  const auto usage = gp::hook::readTurnUsage(path, (data[0] & 0x80) != 0);
  gp::fuzz::check(usage.has_value());
  gp::fuzz::check(usage->inputTokens >= 0 && usage->outputTokens >= 0 && usage->cacheWriteTokens >= 0 &&
                  usage->cacheReadTokens >= 0 && usage->apiCalls >= 0 && usage->contextTokens >= 0);
  gp::fuzz::check(usage->model.empty() || usage->model.rfind("claude-", 0) == 0);
  return 0;
}
