#pragma once
// User defaults kept in one JSON file per domain, "<directory>/<domain>.json",
// by default under $XDG_CONFIG_HOME/glimmerpod (else ~/.config/glimmerpod).
//
// The file is read once, at construction, and held in memory; every change is
// written through at once, whole and atomically, as a sorted pretty-printed
// JSON object. Changes made to the file by others while we run are not seen,
// and two stores on one file in one process would overwrite each other.
//
// A file that is not a JSON object (or is absurdly large) is renamed to
// "<domain>.json.corrupt-<UTC time>" and the store starts empty, so nothing is
// overwritten silently. When the file exists but cannot be read, or a corrupt
// file cannot be moved aside, the store works in memory and every write
// reports an error instead of replacing the file. loadProblem() says which
// of these happened, for the log.
//
// Safe to read and write from several threads; reads never wait for a disk write.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

#include "platform/foundation/UserDefaults.h"

namespace gp {

class JsonFileDefaults : public UserDefaults {
 public:
  using Now = std::function<double()>;  // seconds since 1970, names a corrupt file

  // In defaultDirectory() as the environment gives it.
  explicit JsonFileDefaults(std::string domain);
  JsonFileDefaults(std::string domain, std::string directory, Now now = {});
  ~JsonFileDefaults() override;

  // $XDG_CONFIG_HOME when it is an absolute path, else home + "/.config";
  // then "/glimmerpod".
  static std::string defaultDirectory(const char* xdgConfigHome, const std::string& home);
  static std::string defaultDirectory();

  const std::string& path() const { return path_; }
  std::optional<std::string> loadProblem() const;
  // Writes the whole store again, e.g. after a failed write.
  Expected<void> flush();

  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

 protected:
  bool read(const std::string& key, const Reader& reader) const override;
  WriteResult write(const std::string& key, std::optional<nlohmann::json> value) override;
  std::vector<std::string> storedKeys() const override;

 private:
  void load();
  void keepCorruptAside(const std::string& why);
  // Writes `text` unless a newer generation is already on disk.
  Expected<void> persist(std::uint64_t generation, const std::string& text);
  std::string snapshotLocked() const;

  std::string directory_;
  std::string path_;
  Now now_;

  mutable std::shared_mutex mutex_;  // guards values_, generation_, problem_, writable_
  struct Values;  // the JSON values, kept out of this header
  std::unique_ptr<Values> values_;
  std::uint64_t generation_ = 0;
  std::optional<std::string> problem_;
  bool writable_ = true;

  std::mutex fileMutex_;  // one writer of the file at a time
  std::uint64_t writtenGeneration_ = 0;
};

}  // namespace gp
