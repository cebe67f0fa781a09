#pragma once
// The user defaults: a per-domain store of typed values under string keys.
//
// Reads treat a stored value of another type as absent (nullopt), with the
// coercions the desktop's defaults make between numbers and booleans:
//   getBool   a bool; any number reads as (number != 0)
//   getInt    an integer that fits in 64 bits; a double is truncated toward
//             zero when finite and in range; a bool reads as 0 or 1
//   getDouble any number; a bool reads as 0 or 1
//   getString / getStringList / getStringMap / getStringListMap: only the
//             exact shape (one element or value of another type and the
//             whole value counts as absent); no number/string conversions
//   getJson   whatever is stored
// Writes return an error only when the value could not be saved; the new
// value is still in effect for this run (see JsonFileDefaults).
#include <atomic>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Expected.h"

namespace gp {

class UserDefaults {
 public:
  using StringList = std::vector<std::string>;
  using StringMap = std::map<std::string, std::string>;
  using StringListMap = std::map<std::string, StringList>;
  // Called after a key's value changed (set to a different value, or removed),
  // on the thread that made the change, outside the store's locks.
  using Observer = std::function<void(const std::string& key)>;
  using ObserverId = std::uint64_t;

  virtual ~UserDefaults() = default;

  bool has(const std::string& key) const;
  std::vector<std::string> keys() const;  // sorted

  std::optional<bool> getBool(const std::string& key) const;
  std::optional<std::int64_t> getInt(const std::string& key) const;
  std::optional<double> getDouble(const std::string& key) const;
  std::optional<std::string> getString(const std::string& key) const;
  std::optional<StringList> getStringList(const std::string& key) const;
  std::optional<StringMap> getStringMap(const std::string& key) const;
  std::optional<StringListMap> getStringListMap(const std::string& key) const;
  std::optional<nlohmann::json> getJson(const std::string& key) const;

  Expected<void> set(const std::string& key, bool value);
  Expected<void> set(const std::string& key, std::int64_t value);
  // Every other integer type; unsigned values above the int64 range are refused.
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t>)
  Expected<void> set(const std::string& key, T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
        return makeError("user defaults: integer for \"" + key + "\" out of range", EINVAL);
      }
    }
    return set(key, static_cast<std::int64_t>(value));
  }
  Expected<void> set(const std::string& key, double value);  // NaN and infinities are refused
  Expected<void> set(const std::string& key, std::string_view value);
  Expected<void> set(const std::string& key, const char* value);
  Expected<void> set(const std::string& key, const StringList& value);
  Expected<void> set(const std::string& key, const StringMap& value);
  Expected<void> set(const std::string& key, const StringListMap& value);
  // Any JSON value; null (or a discarded value) removes the key, as there is no stored null.
  Expected<void> setJson(const std::string& key, nlohmann::json value);
  Expected<void> remove(const std::string& key);

  // key "" observes every key.
  ObserverId addObserver(std::string key, Observer observer);
  void removeObserver(ObserverId id);

 protected:
  struct WriteResult {
    bool changed = false;  // the in-memory value differs from before
    Expected<void> saved;  // persisting the change worked
  };
  using Reader = std::function<void(const nlohmann::json&)>;

  // Calls `reader` with the stored value under the store's read lock; false when absent.
  virtual bool read(const std::string& key, const Reader& reader) const = 0;
  // Stores `value`, or removes the key when it is nullopt.
  virtual WriteResult write(const std::string& key, std::optional<nlohmann::json> value) = 0;
  virtual std::vector<std::string> storedKeys() const = 0;

  // Equal values of equal types all the way down (nlohmann's == holds 1 and
  // 1.0 equal, which would hide a change of type).
  static bool identical(const nlohmann::json& a, const nlohmann::json& b);

 private:
  Expected<void> apply(const std::string& key, std::optional<nlohmann::json> value);
  void notify(const std::string& key) const;

  // Shared with deliveries in progress; `live` is cleared on removal so a
  // delivery that copied the list before the removal skips it.
  struct ObserverSlot {
    Observer fn;
    std::atomic<bool> live{true};
  };
  struct ObserverEntry {
    ObserverId id;
    std::string key;
    std::shared_ptr<ObserverSlot> slot;
  };
  mutable std::mutex observersMutex_;
  std::vector<ObserverEntry> observers_;
  ObserverId nextObserverId_ = 1;
};

}  // namespace gp
