// In-memory defaults: a map behind a reader/writer lock.
#include "platform/foundation/MemoryDefaults.h"

namespace gp {

MemoryDefaults::MemoryDefaults(std::map<std::string, nlohmann::json> initial)
    : values_(std::move(initial)) {
  std::erase_if(values_, [](const auto& kv) { return kv.second.is_null(); });
}

bool MemoryDefaults::read(const std::string& key, const Reader& reader) const {
  std::shared_lock lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  reader(it->second);
  return true;
}

UserDefaults::WriteResult MemoryDefaults::write(const std::string& key,
                                                std::optional<nlohmann::json> value) {
  std::unique_lock lock(mutex_);
  auto it = values_.find(key);
  if (!value) {
    if (it == values_.end()) return {};
    values_.erase(it);
    return {true, {}};
  }
  if (it != values_.end() && identical(it->second, *value)) return {};
  values_[key] = std::move(*value);
  return {true, {}};
}

std::vector<std::string> MemoryDefaults::storedKeys() const {
  std::shared_lock lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& kv : values_) keys.push_back(kv.first);
  return keys;
}

}  // namespace gp
