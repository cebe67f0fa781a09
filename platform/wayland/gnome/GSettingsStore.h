#pragma once
// The desktop's settings (GSettings) as GVariant text, e.g. "['/a/', '/b/']"
// or "'text'": read, written and reset a key at a time, or several keys in
// one write (apply). A relocatable schema is named with its path,
// "schema:/path/". GSettingsCommand runs the `gsettings` program, which
// writes through whatever backend the desktop uses, one key per run;
// DconfSettings (DconfSettings.h) writes a whole set at once. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"
#include "platform/foundation/GVariantText.h"

namespace gp::wayland {

struct SettingChange {
  std::string schema;
  std::string key;
  std::optional<std::string> value;  // GVariant text; none resets the key
};

class GSettingsStore {
 public:
  virtual ~GSettingsStore() = default;
  virtual Expected<std::string> get(const std::string& schema, const std::string& key) = 0;
  virtual Expected<void> set(const std::string& schema, const std::string& key, const std::string& value) = 0;
  virtual Expected<void> reset(const std::string& schema, const std::string& key) = 0;
  // The changes as one write where the store can (all or none land); here,
  // one key after another, stopping at the first that fails.
  virtual Expected<void> apply(const std::vector<SettingChange>& changes);
};

class GSettingsCommand final : public GSettingsStore {
 public:
  // `environment`: "NAME=value" entries for the program; empty passes ours on.
  explicit GSettingsCommand(std::vector<std::string> environment = {}) : environment_(std::move(environment)) {}
  Expected<std::string> get(const std::string& schema, const std::string& key) override;
  Expected<void> set(const std::string& schema, const std::string& key, const std::string& value) override;
  Expected<void> reset(const std::string& schema, const std::string& key) override;

  static constexpr double kSeconds = 2;

 private:
  Expected<std::string> run(std::vector<std::string> argv);
  std::vector<std::string> environment_;
};

}  // namespace gp::wayland
