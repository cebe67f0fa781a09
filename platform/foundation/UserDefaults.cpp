// Typed access over the raw JSON values of a defaults store, and observers.
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>

namespace gp {
namespace {

using JsonValue = nlohmann::json;

// An empty array passes, so it reads as an empty list and not as absent.
bool isStringArray(const JsonValue& v) {
  return v.is_array() && std::all_of(v.begin(), v.end(), [](const JsonValue& e) { return e.is_string(); });
}

// Call only after isStringArray has accepted the value: get throws on an element that is not a
// string.
UserDefaults::StringList toStringList(const JsonValue& v) {
  UserDefaults::StringList out;
  out.reserve(v.size());
  for (const auto& e : v) out.push_back(e.get<std::string>());
  return out;
}

}  // namespace

// The empty reader ignores the value, so a key counts as present whatever type it holds.
bool UserDefaults::has(const std::string& key) const {
  return read(key, [](const JsonValue&) {});
}

std::vector<std::string> UserDefaults::keys() const { return storedKeys(); }

// The result stays nullopt both when the key is absent, as the reader is then not called, and when
// no branch matches the type. The other typed getters work the same way.
std::optional<bool> UserDefaults::getBool(const std::string& key) const {
  std::optional<bool> out;
  read(key, [&](const JsonValue& v) {
    if (v.is_boolean()) {
      out = v.get<bool>();
    } else if (v.is_number_unsigned()) {
      out = v.get<std::uint64_t>() != 0;
    } else if (v.is_number_integer()) {
      out = v.get<std::int64_t>() != 0;
    } else if (v.is_number_float()) {
      out = v.get<double>() != 0.0;
    }
  });
  return out;
}

std::optional<std::int64_t> UserDefaults::getInt(const std::string& key) const {
  std::optional<std::int64_t> out;
  read(key, [&](const JsonValue& v) {
    if (v.is_boolean()) {
      // Unsigned must be tested before integer here and in the other number getters, because
      // is_number_integer is also true for unsigned values. Otherwise 18446744073709551615 would
      // come out as -1 instead of absent.
      out = v.get<bool>() ? 1 : 0;
    } else if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        out = static_cast<std::int64_t>(u);
      }
    } else if (v.is_number_integer()) {
      out = v.get<std::int64_t>();
    } else if (v.is_number_float()) {
      // Truncation comes before the range test: 2.9 gives 2 and -2.9 gives -2. NaN and infinities
      // pass through trunc unchanged and are stopped by isfinite.
      double d = std::trunc(v.get<double>());
      // [-2^63, 2^63): converting anything outside would be undefined.
      if (std::isfinite(d) && d >= -0x1p63 && d < 0x1p63) out = static_cast<std::int64_t>(d);
    }
  });
  return out;
}

std::optional<double> UserDefaults::getDouble(const std::string& key) const {
  std::optional<double> out;
  read(key, [&](const JsonValue& v) {
    if (v.is_boolean()) {
      out = v.get<bool>() ? 1.0 : 0.0;
    } else if (v.is_number_unsigned()) {
      // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
      out = static_cast<double>(v.get<std::uint64_t>());
    } else if (v.is_number_integer()) {
      out = static_cast<double>(v.get<std::int64_t>());
    } else if (v.is_number_float()) {
      out = v.get<double>();
    }
  });
  return out;
}

std::optional<std::string> UserDefaults::getString(const std::string& key) const {
  std::optional<std::string> out;
  read(key, [&](const JsonValue& v) {
    if (v.is_string()) out = v.get<std::string>();
  });
  return out;
}

std::optional<UserDefaults::StringList> UserDefaults::getStringList(const std::string& key) const {
  std::optional<StringList> out;
  read(key, [&](const JsonValue& v) {
    if (isStringArray(v)) out = toStringList(v);
  });
  return out;
}

// The map is built aside and moved to the result only after the last entry passes, so one entry
// that is not a string leaves nullopt, not a partial map. An empty object gives an empty map.
std::optional<UserDefaults::StringMap> UserDefaults::getStringMap(const std::string& key) const {
  std::optional<StringMap> out;
  read(key, [&](const JsonValue& v) {
    if (!v.is_object()) return;
    StringMap map;
    for (const auto& [k, e] : v.items()) {
      if (!e.is_string()) return;
      map.emplace(k, e.get<std::string>());
    }
    out = std::move(map);
  });
  return out;
}

std::optional<UserDefaults::StringListMap> UserDefaults::getStringListMap(
    const std::string& key) const {
  std::optional<StringListMap> out;
  read(key, [&](const JsonValue& v) {
    if (!v.is_object()) return;
    StringListMap map;
    for (const auto& [k, e] : v.items()) {
      // One bad element in one list makes the whole map count as absent.
      if (!isStringArray(e)) return;
      map.emplace(k, toStringList(e));
    }
    out = std::move(map);
  });
  return out;
}

std::optional<nlohmann::json> UserDefaults::getJson(const std::string& key) const {
  std::optional<JsonValue> out;
  // A deep copy, so the caller's value does not depend on the stored one after the read lock is
  // released.
  read(key, [&](const JsonValue& v) { out = v; });
  return out;
}

Expected<void> UserDefaults::set(const std::string& key, bool value) { return apply(key, JsonValue(value)); }

Expected<void> UserDefaults::set(const std::string& key, std::int64_t value) {
  return apply(key, JsonValue(value));
}

Expected<void> UserDefaults::set(const std::string& key, double value) {
  // JSON has no NaN or infinity: the file would hold null and the value be lost.
  if (!std::isfinite(value)) {
    // Refused before apply, so the earlier value stays in effect and no observer is called.
    return makeError("user defaults: \"" + key + "\" is not a finite number", EINVAL);
  }
  return apply(key, JsonValue(value));
}

Expected<void> UserDefaults::set(const std::string& key, std::string_view value) {
  return apply(key, JsonValue(std::string(value)));
}

// Without this overload a string literal would convert to bool in preference to string_view and be
// stored as true. A null pointer is stored as an empty string.
Expected<void> UserDefaults::set(const std::string& key, const char* value) {
  return apply(key, JsonValue(std::string(value != nullptr ? value : "")));
}

Expected<void> UserDefaults::set(const std::string& key, const StringList& value) {
  return apply(key, JsonValue(value));
}

Expected<void> UserDefaults::set(const std::string& key, const StringMap& value) {
  return apply(key, JsonValue(value));
}

Expected<void> UserDefaults::set(const std::string& key, const StringListMap& value) {
  return apply(key, JsonValue(value));
}

Expected<void> UserDefaults::setJson(const std::string& key, nlohmann::json value) {
  if (value.is_null() || value.is_discarded()) return apply(key, std::nullopt);
  return apply(key, std::move(value));
}

Expected<void> UserDefaults::remove(const std::string& key) { return apply(key, std::nullopt); }

// Subclasses can use this to decide whether a write changed anything. Types are compared at each
// level before contents, so {"a": 1} and {"a": 1.0} differ although == would call them equal.
bool UserDefaults::identical(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // Objects iterate in sorted key order, so two objects with the same keys line up pair by pair
    // however they were filled. The size check above keeps ib from running past the end.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key() || !identical(ia.value(), ib.value())) return false;
    }
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!identical(a[i], b[i])) return false;
    }
    return true;
  }
  return a == b;
}

// The common path of the setters and remove. Observers run after write has returned, so they can
// read the new value, and they run even when saving failed because the value is in effect. An
// observer that sets the same key comes back through here, and that recursion ends once a write
// reports no change.
Expected<void> UserDefaults::apply(const std::string& key, std::optional<nlohmann::json> value) {
  WriteResult result = write(key, std::move(value));
  if (result.changed) notify(key);
  return result.saved;
}

// Ids count up from 1 and are not reused after removal. Registering the same function twice gives
// two entries, and both are called.
UserDefaults::ObserverId UserDefaults::addObserver(std::string key, Observer observer) {
  std::lock_guard lock(observersMutex_);
  ObserverId id = nextObserverId_++;
  auto slot = std::make_shared<ObserverSlot>();
  slot->fn = std::move(observer);
  observers_.push_back({id, std::move(key), std::move(slot)});
  return id;
}

// Clearing live reaches deliveries that have already copied the slot, which erasing the entry
// alone would not. It does not wait for a call already running on another thread. An unknown id
// does nothing.
void UserDefaults::removeObserver(ObserverId id) {
  std::lock_guard lock(observersMutex_);
  std::erase_if(observers_, [id](const ObserverEntry& e) {
    if (e.id != id) return false;
    e.slot->live = false;
    return true;
  });
}

// Calls matching observers in the order they were added. The mutex is not recursive, so it must be
// released before the calls; an observer added during a delivery first hears of the next change.
void UserDefaults::notify(const std::string& key) const {
  // Copied so that an observer may add or remove observers while being called;
  // one removed meanwhile is skipped.
  std::vector<std::shared_ptr<ObserverSlot>> toCall;
  {
    std::lock_guard lock(observersMutex_);
    for (const auto& e : observers_) {
      if (e.key.empty() || e.key == key) toCall.push_back(e.slot);
    }
  }
  for (const auto& slot : toCall) {
    if (slot->live) slot->fn(key);
  }
}

}  // namespace gp
