#pragma once
// A time zone's offsets from UTC over time, read from the system's compiled
// zone files (TZif) or from a POSIX rule text. Immutable once built, so one
// instance may be shared by any number of threads; nothing here touches the
// process-wide TZ variable or the C library's zone state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/PosixTzRule.h"

namespace gp {

class TimeZone {
 public:
  static constexpr const char* kZoneDir = "/usr/share/zoneinfo";
  static constexpr const char* kLocalTimeFile = "/etc/localtime";

  static std::shared_ptr<const TimeZone> utc();

  // Resolves a value as the TZ variable would be read: nullopt means the
  // variable is unset (the system's /etc/localtime), "" means UTC, otherwise a
  // zone name ("Europe/Berlin", optionally after ':'), an absolute path to a
  // zone file, or a POSIX rule ("EST5EDT,M3.2.0,M11.1.0"). Anything unusable
  // falls back to UTC, as the C library does.
  static std::shared_ptr<const TimeZone> forTzValue(const std::optional<std::string>& tz,
                                                    std::string_view zoneDir = kZoneDir);

  // A named zone only; nullptr when it cannot be found or read.
  static std::shared_ptr<const TimeZone> named(std::string_view name,
                                               std::string_view zoneDir = kZoneDir);

  // Parses the contents of a zone file; nullptr when malformed.
  static std::shared_ptr<const TimeZone> fromTzif(std::string_view bytes, std::string name);

  const std::string& name() const { return name_; }

  // Seconds east of UTC in force at the instant (seconds since 1970).
  std::int32_t offsetAt(std::int64_t utc) const;

 private:
  TimeZone() = default;
  static std::shared_ptr<const TimeZone> fromFile(const std::string& path, std::string name);

  std::string name_;
  std::vector<std::int64_t> transitions_;  // ascending instants
  std::vector<std::uint8_t> typeAfter_;    // local time type in force from each transition
  std::vector<std::int32_t> typeOffsets_;  // offset of each local time type
  std::optional<PosixTzRule> footer_;      // applies after the last transition
};

}  // namespace gp
