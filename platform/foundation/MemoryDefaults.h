#pragma once
// User defaults held in memory only: for tests, and for runs that must not
// touch the user's files. Safe to use from several threads.
#include <map>
#include <memory>
#include <shared_mutex>

#include "platform/foundation/UserDefaults.h"

namespace gp {

class MemoryDefaults : public UserDefaults {
 public:
  MemoryDefaults();
  ~MemoryDefaults() override;
  explicit MemoryDefaults(std::map<std::string, nlohmann::json> initial);

 protected:
  bool read(const std::string& key, const Reader& reader) const override;
  WriteResult write(const std::string& key, std::optional<nlohmann::json> value) override;
  std::vector<std::string> storedKeys() const override;

 private:
  mutable std::shared_mutex mutex_;
  // Behind a pointer so that users of the store do not compile the JSON library.
  struct Values;
  std::unique_ptr<Values> values_;
};

}  // namespace gp
