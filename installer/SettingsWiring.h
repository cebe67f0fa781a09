#pragma once
// The hook wiring of Claude Code's settings file on disk. The user's file is
// never lost or loosened: it is only ever replaced by an atomic write (mode
// kept, a symbolic link written through), and a file that exists but cannot be
// read or understood is left byte for byte as it is while the step fails with
// a message saying why and what to do.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "installer/ILang.h"

namespace gp::installer {

struct WireOutcome {
  bool ok = false;
  std::string note;  // one line in the chosen language
};

struct UnwireOutcome {
  enum class Kind {
    NothingFound,  // no file, or no entry of ours in it
    Removed,       // our entries were taken out and the file rewritten
    Unreadable,    // exists but cannot be read or parsed: left as it is
    WriteFailed,   // our entries were found but the file could not be rewritten
  };
  Kind kind = Kind::NothingFound;
  std::string message;  // why, for Unreadable and WriteFailed
};

class SettingsWiring {
 public:
  explicit SettingsWiring(const ILang& lang) : lang_(lang) {}

  // Adds the status hook for the wired events; creates `claudeDir` when needed.
  WireOutcome wire(const std::string& settingsPath, const std::string& claudeDir) const;
  UnwireOutcome unwire(const std::string& settingsPath) const;

  // Pretty-printed, member names sorted, "/" escaped, one final line feed.
  static std::string serialize(const nlohmann::json& settings);

 private:
  struct Loaded {
    nlohmann::json settings = nlohmann::json::object();
    bool found = false;                  // the file exists and has content
    std::optional<std::string> problem;  // why it cannot be used, ready to show
  };
  Loaded load(const std::string& settingsPath) const;

  ILang lang_;
};

}  // namespace gp::installer
