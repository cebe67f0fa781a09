#pragma once
// The hook wiring of Claude Code's settings file on disk. The user's file is
// never lost or loosened: it is only ever replaced by an atomic write (mode
// kept, a symbolic link written through). A file that is not JSON, or whose
// top level is not an object, is first copied whole to a checked backup beside
// it and then rebuilt with the wiring alone; when the backup cannot be made,
// or the file cannot be read or holds values that would not survive a
// rewrite, it is left byte for byte as it is while the step fails with a
// message saying why and what to do.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "installer/ILang.h"
#include "platform/foundation/Clock.h"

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
  // `clock` stamps the name of a backup; the system's when not given.
  explicit SettingsWiring(const ILang& lang, const WallClock* clock = nullptr) : lang_(lang), clock_(clock) {}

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
    // Not JSON, or not an object at the top: wiring backs it up and rebuilds it.
    bool rebuildable = false;
    std::string text;  // the bytes read, for the backup
  };
  Loaded load(const std::string& settingsPath) const;

  double now() const;

  ILang lang_;
  const WallClock* clock_;
};

}  // namespace gp::installer
