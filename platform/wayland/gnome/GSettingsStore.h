#pragma once
// The desktop's settings (GSettings) as GVariant text, e.g. "['/a/', '/b/']"
// or "'text'": read, written and reset one key at a time. A relocatable
// schema is named with its path, "schema:/path/". GSettingsCommand runs the
// `gsettings` program, which writes through whatever backend the desktop
// uses (dconf). Main thread.
#include <string>
#include <vector>

#include "platform/foundation/Expected.h"

namespace gp::wayland {

class GSettingsStore {
 public:
  virtual ~GSettingsStore() = default;
  virtual Expected<std::string> get(const std::string& schema, const std::string& key) = 0;
  virtual Expected<void> set(const std::string& schema, const std::string& key, const std::string& value) = 0;
  virtual Expected<void> reset(const std::string& schema, const std::string& key) = 0;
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

// GVariant text of a list of strings, and back. Parsing takes the
// "['a', 'b']" and "@as []" forms gsettings prints; anything else is an error.
std::string gvariantStringList(const std::vector<std::string>& items);
std::string gvariantString(const std::string& text);
Expected<std::vector<std::string>> parseGVariantStringList(const std::string& text);

}  // namespace gp::wayland
