#pragma once
// The model the user picked for a session, as the client itself decides it:
// the process's "--model" argument, else its ANTHROPIC_MODEL, else the
// "model" of the user's settings (~/.claude/settings.json). A pick may be an
// alias ("sonnet[1m]") or an identifier; what matters here is mostly its
// "[1m]", which the answering model's name no longer carries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gp {

// The pick the process carries itself (argument or environment, "NAME=value"
// entries); nullopt when it carries none.
std::optional<std::string> processModelChoice(const std::vector<std::string>& args,
                                              const std::vector<std::string>& environment);

// The "model" of the user's settings file, read again only when the file
// changed (size, time or inode). Used by one scan at a time.
class ModelSetting {
 public:
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  explicit ModelSetting(std::string settingsPath);
  // "" when the file is missing, unreadable, not a JSON object or names no
  // model as text.
  const std::string& model();

 private:
  std::string path_;
  std::string stamp_;
  std::string model_;
};

}  // namespace gp
