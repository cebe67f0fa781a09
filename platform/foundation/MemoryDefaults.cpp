// In-memory defaults: a map behind a reader/writer lock.
#include "platform/foundation/MemoryDefaults.h"

#include <nlohmann/json.hpp>

namespace gp {

struct MemoryDefaults::Values {
  std::map<std::string, nlohmann::json> map;
};

MemoryDefaults::MemoryDefaults() : values_(std::make_unique<Values>()) {}

MemoryDefaults::~MemoryDefaults() = default;

MemoryDefaults::MemoryDefaults(std::map<std::string, nlohmann::json> initial)
    : values_(std::make_unique<Values>(Values{std::move(initial)})) {
  // Entries given as JSON null are dropped, so a key that starts out null is absent to read() and
  // storedKeys().
  std::erase_if(values_->map, [](const auto& kv) { return kv.second.is_null(); });
}

bool MemoryDefaults::read(const std::string& key, const Reader& reader) const {
  std::shared_lock lock(mutex_);
  auto it = values_->map.find(key);
  if (it == values_->map.end()) return false;
  // The reader runs under the shared lock and sees the stored value itself. It must not write to
  // this store: the exclusive lock would wait for the shared one its own thread holds.
  reader(it->second);
  return true;
}

UserDefaults::WriteResult MemoryDefaults::write(const std::string& key,
                                                std::optional<nlohmann::json> value) {
  std::unique_lock lock(mutex_);
  auto it = values_->map.find(key);
  if (!value) {
    if (it == values_->map.end()) return {};
    values_->map.erase(it);
    return {true, {}};
  }
  // An equal value leaves the map alone and gives the same empty result as erasing an absent key;
  // {true, {}} comes back only when the map was changed.
  if (it != values_->map.end() && identical(it->second, *value)) return {};
  values_->map[key] = std::move(*value);
  return {true, {}};
}

std::vector<std::string> MemoryDefaults::storedKeys() const {
  std::shared_lock lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_->map.size());
  for (const auto& kv : values_->map) keys.push_back(kv.first);
  return keys;
}

}  // namespace gp
