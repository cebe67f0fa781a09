#include "app/usage/LoggedTitles.h"

#include <algorithm>

#include "app/usage/EventLineDecoder.h"
#include "app/usage/StringPool.h"
#include "app/usage/UsageEvent.h"
#include "platform/foundation/ReadOnlyFile.h"

namespace gp {
namespace {
// Lines are a few hundred bytes: one read usually takes a whole one.
constexpr std::size_t kReadStep = 4096;
}  // namespace

std::optional<LoggedTitles::Reader> LoggedTitles::open() const {
  // One read: a file cut short or rewritten no longer holds these bytes there.
  if (!source_.file || !source_.fingerprint.matches(*source_.file)) return std::nullopt;
  return Reader(source_.file, source_.maxLineBytes);
}

LoggedTitles::Reader::Reader(std::shared_ptr<const files::ReadOnlyFile> file, std::size_t maxLineBytes)
    : file_(std::move(file)),
      maxLineBytes_(maxLineBytes),
      decoder_(std::make_unique<EventLineDecoder>(maxLineBytes)),
      pool_(std::make_unique<StringPool>()) {}

LoggedTitles::Reader::Reader(Reader&&) noexcept = default;
LoggedTitles::Reader::~Reader() = default;

bool LoggedTitles::Reader::readLine(std::uint64_t offset) {
  line_.clear();
  for (;;) {
    const std::size_t have = line_.size();
    // The line and its line feed: a longer one was never decoded.
    const std::size_t want = std::min(kReadStep, maxLineBytes_ + 1 - have);
    if (want == 0) return false;
    line_.resize(have + want);
    const Expected<std::size_t> got = file_->readAt(offset + have, line_.data() + have, want);
    if (!got.ok() || *got == 0) return false;
    line_.resize(have + *got);
    const std::size_t feed = line_.find('\n', have);
    if (feed != std::string::npos) {
      line_.resize(feed);
      return true;
    }
  }
}

std::optional<std::string> LoggedTitles::Reader::titleOf(const UsageEvent& event) {
  const std::optional<std::uint64_t> at = event.titleLine();
  if (!at || !readLine(*at)) return std::nullopt;
  const std::optional<UsageEvent> decoded = decoder_->decodeLine(line_, *pool_);
  if (!decoded) return std::nullopt;
  UsageEventFields fields = decoded->fields();
  std::optional<std::string> title = std::move(fields.title);
  fields.title.reset();
  // Every other field the same: this line is the event's own.
  if (!title || fields != event.fields()) return std::nullopt;
  return title;
}

}  // namespace gp
