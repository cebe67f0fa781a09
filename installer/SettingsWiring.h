#pragma once
// The hook wiring of Claude Code's settings file on disk. The user's file is
// never lost or loosened: it is only ever replaced by an atomic write (mode
// kept, a symbolic link written through), members in the user's order, and
// only while it still holds what was read: another program writing it
// meanwhile makes the step read it again (a few times, then fail with nothing
// changed), so neither writer's change is undone. A file with comments or
// trailing commas keeps its members; since the comments cannot be written
// back, the file is first copied whole to a checked backup beside it. A file
// that is not JSON, or whose top level is not an object, is backed up the
// same way and then rebuilt with the wiring alone; when the backup cannot be
// made, or the file cannot be read or holds values that would not survive a
// rewrite, it is left byte for byte as it is while the step fails with a
// message saying why and what to do.
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "installer/ILang.h"
#include "platform/foundation/Expected.h"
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
  std::string message;  // why, for Unreadable and WriteFailed; for Removed, a backup made

};

class SettingsWiring {
 public:
  // `clock` stamps the name of a backup; the system's when not given.
  explicit SettingsWiring(const ILang& lang, const WallClock* clock = nullptr) : lang_(lang), clock_(clock) {}

  // Adds the status hook for the wired events; creates `claudeDir` when needed.
  WireOutcome wire(const std::string& settingsPath, const std::string& claudeDir) const;
  UnwireOutcome unwire(const std::string& settingsPath) const;

  // Pretty-printed, members in the order held, "/" as it is, one final line feed.
  static std::string serialize(const nlohmann::ordered_json& settings);

  // How often a file that changed between the read and the write is read
  // again before the step gives up.
  static constexpr int kTries = 5;

  // Runs after each read of the file, before its write: where another program
  // may write the file too (a test writes there).
  void setBetweenReadAndWrite(std::function<void()> hook) { betweenReadAndWrite_ = std::move(hook); }

 private:
  struct Loaded {
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();
    bool exists = false;                 // the file was there when read
    bool found = false;                  // the file exists and has content
    std::optional<std::string> problem;  // why it cannot be used, ready to show
    // Not JSON, or not an object at the top: wiring backs it up and rebuilds it.
    bool rebuildable = false;
    // Read past comments or trailing commas: the members are kept, the
    // comments cannot be, so the file is backed up before it is rewritten.
    bool relaxed = false;
    std::string text;  // the bytes read, for the backup and the check before writing
  };
  Loaded load(const std::string& settingsPath) const;
  // Whether the file at `settingsPath` still holds what `loaded` read.
  static bool stillAsRead(const std::string& settingsPath, const Loaded& loaded);
  // Writes `settings` over the file, only while it still holds what was read.
  Expected<void> writeOver(const std::string& settingsPath, const Loaded& loaded) const;
  // One read, change and write; nullopt when the file changed meanwhile.
  std::optional<WireOutcome> wireOnce(const std::string& settingsPath, const std::string& claudeDir) const;
  std::optional<UnwireOutcome> unwireOnce(const std::string& settingsPath) const;
  std::string keptChanging() const;

  double now() const;

  ILang lang_;
  const WallClock* clock_;
  std::function<void()> betweenReadAndWrite_;
};

}  // namespace gp::installer
