// Defaults persisted as one JSON file per domain, written through atomically.
#include "platform/foundation/JsonFileDefaults.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"

namespace gp {

// Completes the type the header only declares. The map keeps keys in byte order, which
// storedKeys() hands on.
struct JsonFileDefaults::Values {
  std::map<std::string, nlohmann::json> map;
};
namespace {

// The domain becomes a file name: keep it from naming another folder.
std::string safeDomain(std::string domain) {
  // With each slash replaced, "../x" becomes ".._x" and stays a plain name inside the directory.
  for (char& c : domain) {
    if (c == '/') c = '_';
  }
  if (domain.empty() || domain == "." || domain == "..") domain = "defaults";
  return domain;
}

// Rounds down to whole seconds: 86400.5 gives "19700102T000000Z". A time that is not finite would
// make the cast undefined, so it counts as 0.
std::string utcStamp(double t) {
  auto secs = static_cast<std::time_t>(std::isfinite(t) ? std::floor(t) : 0);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

double systemNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

JsonFileDefaults::JsonFileDefaults(std::string domain)
    : JsonFileDefaults(std::move(domain), defaultDirectory()) {}

// path_ is built from the member directory_, so directory_ must stay declared before it in the
// class. load() comes last because it fills values_ and, for a corrupt file, calls now_.
JsonFileDefaults::JsonFileDefaults(std::string domain, std::string directory, Now now)
    : directory_(std::move(directory)),
      path_(files::joinPath(directory_, safeDomain(std::move(domain)) + ".json")),
      now_(now ? std::move(now) : Now(systemNow)),
      values_(std::make_unique<Values>()) {
  load();
}

// Defined here because unique_ptr needs the complete Values type to destroy it.
JsonFileDefaults::~JsonFileDefaults() = default;

std::string JsonFileDefaults::defaultDirectory(const char* xdgConfigHome, const std::string& home) {
  // Relative values are invalid for this variable and are ignored.
  std::string base = xdgConfigHome != nullptr && xdgConfigHome[0] == '/'
                         ? std::string(xdgConfigHome)
                         : files::joinPath(home, ".config");
  return files::joinPath(base, "glimmerpod");
}

std::string JsonFileDefaults::defaultDirectory() {
  return defaultDirectory(std::getenv("XDG_CONFIG_HOME"), files::homeDir());
}

// Runs from the constructor, before other threads can have the store, so it takes no lock.
void JsonFileDefaults::load() {
  auto text = files::readFile(path_, kMaxFileBytes);
  if (!text) {
    int code = text.error().code;
    if (code == ENOENT) return;  // first run
    if (code == EFBIG) return keepCorruptAside("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    // Unreadable (permissions, a folder in its place, ...): replacing it would
    // lose what the user has there.
    writable_ = false;
    problem_ = "defaults not loaded, changes will not be saved: " + text.error().message;
    return;
  }
  if (text->empty()) return;  // nothing to lose
  auto doc = json::parse(*text);
  if (!doc) return keepCorruptAside(doc.error().message);
  if (!doc->is_object()) return keepCorruptAside("not a JSON object");
  for (auto& [key, value] : doc->items()) {
    // A null counts as no value: {"a":1,"b":null} loads only a, and the next save leaves b out of
    // the file.
    if (!value.is_null()) values_->map.emplace(key, std::move(value));
  }
}

// Moving the file away frees path_ while writable_ stays true, so the next change creates a fresh
// file. If the move fails, writable_ goes false and the old file is left alone.
void JsonFileDefaults::keepCorruptAside(const std::string& why) {
  std::string stamp = utcStamp(now_());
  for (int n = 1; n <= 100; ++n) {
    std::string aside = path_ + ".corrupt-" + stamp;
    if (n > 1) aside.append("-").append(std::to_string(n));
    // NOREPLACE: an earlier corrupt copy from the same second is kept too.
    int rc = ::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
    if (rc != 0 && errno == EINVAL) {  // file system without NOREPLACE: check, then rename
      // The comma expression reports a taken name as the system call would, with -1 and EEXIST, so
      // the checks below move on to the next suffix.
      rc = files::exists(aside) ? (errno = EEXIST, -1) : ::rename(path_.c_str(), aside.c_str());
    }
    if (rc == 0) {
      problem_ = "defaults file " + path_ + " was unusable (" + why + "); kept as " + aside;
      return;
    }
    if (errno != EEXIST) {
      problem_ = "defaults file " + path_ + " is unusable (" + why + ") and could not be moved aside (" +
                 std::strerror(errno) + "); changes will not be saved";
      writable_ = false;
      return;
    }
  }
  problem_ = "defaults file " + path_ + " is unusable (" + why + "); changes will not be saved";
  writable_ = false;
}

std::optional<std::string> JsonFileDefaults::loadProblem() const {
  std::shared_lock lock(mutex_);
  return problem_;
}

// The reader runs with the shared lock held and gets a reference into the map. It must not write
// to this store, which would wait for that same lock, nor keep the reference.
bool JsonFileDefaults::read(const std::string& key, const Reader& reader) const {
  std::shared_lock lock(mutex_);
  auto it = values_->map.find(key);
  if (it == values_->map.end()) return false;
  reader(it->second);
  return true;
}

std::vector<std::string> JsonFileDefaults::storedKeys() const {
  std::shared_lock lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_->map.size());
  for (const auto& kv : values_->map) keys.push_back(kv.first);
  return keys;
}

// The caller holds mutex_, so the text matches the generation number taken beside it.
std::string JsonFileDefaults::snapshotLocked() const {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_->map) doc[key] = value;
  json::WriteOptions options;
  options.trailingNewline = true;
  return json::writeSorted(doc, options);
}

// Changes memory first, then the file. A failed save leaves the new value in memory and returns
// true with the error.
UserDefaults::WriteResult JsonFileDefaults::write(const std::string& key,
                                                  std::optional<nlohmann::json> value) {
  std::uint64_t generation = 0;
  std::string text;
  {
    std::unique_lock lock(mutex_);
    auto it = values_->map.find(key);
    if (!value) {
      if (it == values_->map.end()) return {};
      values_->map.erase(it);
    } else {
      // An unchanged value skips the disk, so repeating a write after a failed save does not retry
      // it; flush() does.
      if (it != values_->map.end() && identical(it->second, *value)) return {};
      values_->map[key] = std::move(*value);
    }
    if (!writable_) {
      return {true, makeError("defaults not saved to " + path_ + ": " + problem_.value_or("unusable file"))};
    }
    generation = ++generation_;
    text = snapshotLocked();
  }
  // Outside the lock, so readers never wait for the disk.
  return {true, persist(generation, text)};
}

// Takes a new generation even though no value changed, because persist() skips a number already
// written.
Expected<void> JsonFileDefaults::flush() {
  std::uint64_t generation = 0;
  std::string text;
  {
    std::unique_lock lock(mutex_);
    if (!writable_) return makeError("defaults not saved to " + path_ + ": " + problem_.value_or("unusable file"));
    generation = ++generation_;
    text = snapshotLocked();
  }
  return persist(generation, text);
}

// Snapshots can arrive out of order. If generation 8 is saved before 7, then 7 returns success
// without writing, since the text of 8 was taken later.
Expected<void> JsonFileDefaults::persist(std::uint64_t generation, const std::string& text) {
  std::lock_guard lock(fileMutex_);
  // A later change already wrote a snapshot that includes this one.
  if (generation <= writtenGeneration_) return {};
  if (auto made = files::makeDirs(directory_); !made) return made.error();
  if (auto written = files::writeAtomic(path_, text); !written) return written.error();
  // Advanced only after a successful save, so if 8 fails, a waiting 7 is still written.
  writtenGeneration_ = generation;
  return {};
}

}  // namespace gp
