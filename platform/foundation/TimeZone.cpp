/*
 * Turns a TZ value, a zone name or zone file bytes into an immutable zone, then answers which
 * offset applies at an instant. A TZ value leads to a file read or, failing that, to rule text;
 * file reads pass through a mutex-guarded cache before the bytes are parsed. Parsing checks order,
 * indexes and ranges up front, so the later lookup can index its tables without checks. Each zone
 * built here has at least one entry in typeOffsets_, which the lookup relies on.
 */
#include "platform/foundation/TimeZone.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace gp {
namespace {

constexpr std::size_t kMaxZoneFileBytes = 1 << 20;

// Zone names come from the environment: keep them inside the zone folder.
bool isSafeZoneName(std::string_view name) {
  // An embedded NUL would end the path early once it is passed on as a C string.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t pos = 0;
  // The bound is <= so that a trailing slash yields one more, empty part: "Europe/" is refused
  // just as "a//b" and "../x" are, while "Europe/Berlin" passes.
  while (pos <= name.size()) {
    const auto slash = name.find('/', pos);
    const auto part = name.substr(pos, slash == std::string_view::npos ? slash : slash - pos);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    pos = slash + 1;
  }
  return true;
}

struct FileKey {
  std::string path;
  dev_t dev;
  ino_t ino;
  off_t size;
  std::int64_t mtimeNs;
  bool operator<(const FileKey& o) const {
    return std::tie(path, dev, ino, size, mtimeNs) <
           std::tie(o.path, o.dev, o.ino, o.size, o.mtimeNs);
  }
};

// Regular files only, opened without blocking (TZ may name anything), bounded.
std::optional<std::string> readZoneFile(int fd, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_size > static_cast<off_t>(kMaxZoneFileBytes)) {
    return std::nullopt;
  }
  // The size comes from fstat, so the loop may find fewer bytes if the file shrinks meanwhile; the
  // resize below then drops the unread tail.
  std::string data(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  data.resize(got);
  return data;
}

// Each byte is widened to unsigned before shifting; as a plain int, a first byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

std::int64_t be64(const unsigned char* p) {
  return static_cast<std::int64_t>((std::uint64_t{be32(p)} << 32) | be32(p + 4));
}

struct Header {
  std::uint32_t isut, isstd, leap, time, type, chars;
  char version;
};

std::optional<Header> readHeader(std::string_view bytes, std::size_t at) {
  // The length test must come first: compare throws when its start lies past the end.
  if (bytes.size() < at + 44 || bytes.compare(at, 4, "TZif") != 0) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  Header h{be32(p + 20), be32(p + 24), be32(p + 28), be32(p + 32), be32(p + 36), be32(p + 40),
           static_cast<char>(p[4])};
  // Bounds that keep the size arithmetic below far from overflow.
  if (h.time > 1000000 || h.type > 256 || h.type == 0 || h.chars > 100000 || h.leap > 100000 ||
      (h.isut != 0 && h.isut != h.type) || (h.isstd != 0 && h.isstd != h.type)) {
    return std::nullopt;
  }
  return h;
}

// Bytes of data after a header, where timeBytes is 4 or 8. With 2 transitions, 2 types, 8 name
// characters, no leap records or flags and 8-byte times: 16 + 2 + 12 + 8 = 38.
std::size_t blockSize(const Header& h, std::size_t timeBytes) {
  return h.time * timeBytes + h.time + h.type * 6 + h.chars + h.leap * (timeBytes + 4) + h.isstd +
         h.isut;
}

}  // namespace

std::shared_ptr<const TimeZone> TimeZone::utc() {
  // Built once, on first use, and shared by every caller. The constructor is private, so
  // make_shared could not reach it.
  static const std::shared_ptr<const TimeZone> zone = [] {
    std::shared_ptr<TimeZone> z(new TimeZone());
    z->name_ = "UTC";
    z->typeOffsets_ = {0};
    return z;
  }();
  return zone;
}

std::shared_ptr<const TimeZone> TimeZone::fromTzif(std::string_view bytes, std::string name) {
  auto h = readHeader(bytes, 0);
  if (!h) return nullptr;
  std::size_t at = 44;
  std::size_t timeBytes = 4;
  if (h->version >= '2') {
    // Skip the 32-bit block: the 64-bit one after it covers every year.
    at += blockSize(*h, 4);
    h = readHeader(bytes, at);
    if (!h) return nullptr;
    at += 44;
    timeBytes = 8;
  }
  // Checked before reserving or reading, so counts in the header that the bytes do not back up are
  // refused, and the pointer p below stays in bounds.
  if (bytes.size() < at + blockSize(*h, timeBytes)) return nullptr;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);

  std::shared_ptr<TimeZone> z(new TimeZone());
  z->name_ = std::move(name);
  z->transitions_.reserve(h->time);
  for (std::uint32_t i = 0; i < h->time; ++i, p += timeBytes) {
    // The 32-bit form goes through int32_t to keep its sign: FF FF FF FF is -1, one second before
    // 1970.
    const std::int64_t t = timeBytes == 8 ? be64(p) : static_cast<std::int32_t>(be32(p));
    // offsetAt does a binary search, so instants must rise strictly; a duplicate is refused too.
    if (!z->transitions_.empty() && t <= z->transitions_.back()) return nullptr;
    z->transitions_.push_back(t);
  }
  for (std::uint32_t i = 0; i < h->time; ++i, ++p) {
    // This check keeps the lookup in offsetAt within typeOffsets_. At most 256 types are accepted,
    // so an index fits typeAfter_'s single byte.
    if (*p >= h->type) return nullptr;
    z->typeAfter_.push_back(*p);
  }
  // Each record is 6 bytes, of which only the leading 4-byte offset is used.
  for (std::uint32_t i = 0; i < h->type; ++i, p += 6) {
    const auto off = static_cast<std::int32_t>(be32(p));
    if (off < -25 * 3600 || off > 26 * 3600) return nullptr;
    z->typeOffsets_.push_back(off);
  }
  // Leap-second records are not applied: system zones count POSIX seconds.
  at += blockSize(*h, timeBytes);
  if (timeBytes == 8 && at < bytes.size() && bytes[at] == '\n') {
    const auto end = bytes.find('\n', at + 1);
    // Two adjacent newlines mean an empty rule: footer_ stays unset and the last transition's type
    // holds from then on.
    if (end != std::string_view::npos && end > at + 1) {
      z->footer_ = PosixTzRule::parse(bytes.substr(at + 1, end - at - 1));
    }
  }
  return z;
}

std::shared_ptr<const TimeZone> TimeZone::fromFile(const std::string& path, std::string name) {
  // Looked at before opening: opening a device can have effects of its own.
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  const FileKey key{path, st.st_dev, st.st_ino, st.st_size,
                    std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec};
  // Parsed zones are immutable and shared; the key changes when the file does,
  // so a zone switched while the program runs is picked up.
  static std::mutex mutex;
  static std::map<FileKey, std::shared_ptr<const TimeZone>> cache;
  {
    std::lock_guard lock(mutex);
    // The name is compared because one file can be asked for under different names, and the cached
    // zone carries only the one it was built with.
    if (auto it = cache.find(key); it != cache.end() && it->second->name_ == name) {
      ::close(fd);
      return it->second;
    }
  }
  // Read and parsed without the lock, so a slow file does not hold up other callers. Two threads
  // may parse the same file; the later one replaces the entry.
  auto data = readZoneFile(fd, st);
  ::close(fd);
  if (!data) return nullptr;
  auto zone = fromTzif(*data, std::move(name));
  if (zone) {
    std::lock_guard lock(mutex);
    // Stale keys of changed files are never removed singly, so the whole map is emptied once it
    // exceeds 64 entries. Zones in use survive through their callers' shared pointers.
    if (cache.size() > 64) cache.clear();
    cache[key] = zone;
  }
  return zone;
}

std::shared_ptr<const TimeZone> TimeZone::named(std::string_view name, std::string_view zoneDir) {
  if (!isSafeZoneName(name)) return nullptr;
  return fromFile(std::string(zoneDir) + "/" + std::string(name), std::string(name));
}

std::shared_ptr<const TimeZone> TimeZone::forTzValue(const std::optional<std::string>& tz,
                                                     std::string_view zoneDir) {
  if (!tz) {
    auto local = fromFile(kLocalTimeFile, "localtime");
    return local ? local : utc();
  }
  std::string_view v = *tz;
  if (v.empty()) return utc();
  const bool colon = v.front() == ':';
  if (colon) v.remove_prefix(1);
  // Files are tried before rule text, so a value such as "EST5EDT" uses the zone file of that name
  // if there is one. After a leading ':' the rule is not tried, and failure means UTC.
  if (!v.empty() && v.front() == '/') {
    if (auto z = fromFile(std::string(v), std::string(v))) return z;
  } else if (auto z = named(v, zoneDir)) {
    return z;
  }
  if (!colon) {
    if (auto rule = PosixTzRule::parse(v)) {
      std::shared_ptr<TimeZone> z(new TimeZone());
      z->name_ = std::string(v);
      z->typeOffsets_ = {rule->standardOffset()};
      z->footer_ = rule;
      return z;
    }
  }
  return utc();
}

// Picks the type of the last transition at or before the instant. With transitions {100, 200}, 150
// finds 200 as the first later one and steps back to index 0. Exactly 200 still uses the table;
// 201 uses the footer if there is one. Instants before the first transition take the first type.
std::int32_t TimeZone::offsetAt(std::int64_t utc) const {
  if (transitions_.empty()) {
    return footer_ ? footer_->offsetAt(utc) : typeOffsets_.front();
  }
  if (utc < transitions_.front()) return typeOffsets_.front();
  if (utc > transitions_.back() && footer_) return footer_->offsetAt(utc);
  const auto it = std::upper_bound(transitions_.begin(), transitions_.end(), utc);
  return typeOffsets_[typeAfter_[static_cast<std::size_t>(it - transitions_.begin()) - 1]];
}

}  // namespace gp
