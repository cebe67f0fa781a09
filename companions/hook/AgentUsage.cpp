#include "companions/hook/AgentUsage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "companions/hook/ForwardLines.h"
#include "companions/hook/JsonDoc.h"
#include "companions/hook/TaskNotification.h"
#include "companions/hook/TurnEnd.h"

namespace gp::hook {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

constexpr std::size_t kChunk = 256 * 1024;

}  // namespace

int openAgentTranscript(std::string_view sessionTranscript, std::string_view agentId) {
  constexpr std::string_view kExt = ".jsonl";
  if (!isAgentId(agentId) || sessionTranscript.size() > 4096 || !sessionTranscript.starts_with('/') ||
      !sessionTranscript.ends_with(kExt)) {
    return -1;
  }
  std::size_t slash = sessionTranscript.rfind('/');
  std::string folder(sessionTranscript.substr(0, std::max<std::size_t>(slash, 1)));
  std::string stem(sessionTranscript.substr(slash + 1, sessionTranscript.size() - slash - 1 - kExt.size()));
  if (stem.empty() || stem == "." || stem == ".." || folder.find('\0') != std::string::npos ||
      stem.find('\0') != std::string::npos) {
    return -1;
  }
  // The session's own folder is where the client keeps the transcript; below
  // it every step is opened without following a link.
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return -1;
  Fd session(::openat(dir.get(), stem.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (session.get() < 0) return -1;
  Fd subagents(::openat(session.get(), "subagents", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (subagents.get() < 0) return -1;
  std::string name = "agent-" + std::string(agentId) + ".jsonl";
  Fd file(::openat(subagents.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return -1;
  struct stat st {};
  if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return file.release();
}

std::optional<AgentUsage> readAgentUsage(std::string_view sessionTranscript, std::string_view agentId,
                                         std::uint64_t from, std::uint64_t maxBytes) {
  Fd file(openAgentTranscript(sessionTranscript, agentId));
  if (file.get() < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return std::nullopt;
  // A file now shorter than what was counted holds nothing new.
  const std::uint64_t size = std::max<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), from);
  const std::uint64_t stop = std::min<std::uint64_t>(size, from + maxBytes);

  std::unordered_map<std::string, ReplyUsage> byId;  // a message id's latest counts
  std::vector<ReplyUsage> unnamed;               // replies without an id each count once
  std::string model;
  AgentUsage result;
  result.end = from;

  auto takeLine = [&](std::string_view line) {
    if (!mayEndTurn(line)) return;  // not an assistant record
    auto doc = JsonDoc::parse(line, JsonDoc::kRecordLimits);
    if (!doc || doc->root()["type"].string() != "assistant") return;
    JsonValue record = doc->root();
    if (std::string m = claudeModel(record); !m.empty()) model = std::move(m);
    auto counts = replyUsage(record);
    if (!counts) return;
    auto id = record["message"]["id"].string();
    if (!id || id->empty()) {
      unnamed.push_back(*counts);
      return;
    }
    byId.insert_or_assign(std::string(*id), *counts);
  };

  // Lines are handed on whole up to ForwardLines::kMaxLine. A longer one is
  // passed over whole, reading on past the bound if it must (that keeps
  // nothing), so that it never holds the count back.
  ForwardLines lines(from);
  std::vector<char> chunk(kChunk);
  while (lines.next() < size && (lines.next() < stop || lines.passingOver())) {
    const std::uint64_t offset = lines.next();
    const std::uint64_t until = lines.passingOver() ? size : stop;
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, until - offset));
    ssize_t n = ::pread(file.get(), chunk.data(), want, static_cast<off_t>(offset));
    if (n <= 0) break;
    lines.take(file.get(), std::string_view(chunk.data(), static_cast<std::size_t>(n)),
               [&](std::string_view line, std::uint64_t) {
                 takeLine(line);
                 return false;
               });
  }
  result.end = lines.lineStart();  // through the last whole line, counted or passed over

  for (const auto& r : unnamed) addReply(result.usage, r);
  for (const auto& [id, counts] : byId) addReply(result.usage, counts);
  result.usage.model = model;
  return result;
}

}  // namespace gp::hook
