#pragma once
// What attention asks of the toasts, the ring and the jump road, recorded as
// plain lines ("show needs <path>", "resolve <path>", "flashInterrupted 7"
// …), with the toasts' click actions kept so a test can click them; and the
// settings over memory defaults on a manual scheduler.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/attention/AttentionToasts.h"
#include "app/attention/AutoJumps.h"
#include "app/attention/RingFlashes.h"
#include "app/attention/SessionJumper.h"
#include "app/settings/AppSettings.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/StatusWords.h"
#include "tests/support/TempDir.h"

namespace gp::test {

using Lines = std::vector<std::string>;

// A session on the terminal of shell `shell` (device "pts<shell>") in `cwd`.
inline SessionRow terminalRow(std::int32_t shell, std::string_view status, std::string cwd) {
  SessionRow r;
  r.cwd = std::move(cwd);
  r.folder = lastPathComponent(r.cwd);
  r.tty = "pts" + std::to_string(shell);
  r.taskTitle = "task of " + r.folder;
  r.shellPid = shell;
  r.status = test::status(status);
  return r;
}

class RecordingToasts final : public AttentionToasts {
 public:
  void show(const ToastRequest& r, std::function<void()> onClick) override {
    lines.push_back("show " + std::string(statusWord(r.status)) + " " + r.path);
    shown.push_back(r);
    clicks[r.path] = std::move(onClick);
  }
  void check(const std::string& path) override { lines.push_back("check " + path); }
  void uncheck(const std::string& path) override { lines.push_back("uncheck " + path); }
  void resolve(const std::string& path) override { lines.push_back("resolve " + path); }
  void forceDismiss(const std::string& path) override { lines.push_back("forceDismiss " + path); }
  void dismissForShell(std::int32_t pid) override { lines.push_back("dismissForShell " + std::to_string(pid)); }
  void retain() override { ++retains; }

  // The lines since the last take, which starts afresh.
  Lines take() { return std::exchange(lines, {}); }

  Lines lines;
  std::vector<ToastRequest> shown;
  std::map<std::string, std::function<void()>> clicks;  // by path
  int retains = 0;
};

class RecordingRingFlashes final : public RingFlashes {
 public:
  void dismissIfTarget(std::int32_t pid) override { lines.push_back("dismissIfTarget " + std::to_string(pid)); }
  void flashInterrupted(const PaneRing& r) override {
    lines.push_back("flashInterrupted " + std::to_string(r.shellPid));
    flashes.push_back(r);
  }
  void flashFocused(const PaneRing& r) override {
    lines.push_back("flashFocused " + std::to_string(r.shellPid));
    flashes.push_back(r);
  }
  Lines take() { return std::exchange(lines, {}); }

  Lines lines;
  std::vector<PaneRing> flashes;
};

class RecordingJumper final : public SessionJumper {
 public:
  void focus(const SessionRow& row, const std::string& asker) override {
    jumps.push_back(row.id());
    askers.push_back(asker);
  }
  bool frontmostIsSession(const SessionRow& row) override { return frontmost.contains(row.id()); }

  std::vector<std::string> jumps;
  std::vector<std::string> askers;  // who asked for each jump
  std::set<std::string> frontmost;  // ids the front window shows
};

// The jumps attention makes on its own, as lines: "trackHome", "idle",
// "return", "next". An idle jump goes to `idleTarget` when one is set.
class RecordingAutoJumps final : public AutoJumps {
 public:
  void trackHome() override { lines.push_back("trackHome"); }
  std::optional<SessionRow> maybeIdleAutoJump(const std::vector<SessionRow>&) override {
    lines.push_back("idle");
    return std::exchange(idleTarget, std::nullopt);
  }
  void maybeAutoReturn(const std::vector<SessionRow>&) override { lines.push_back("return"); }
  void jumpToNextAttention() override { lines.push_back("next"); }
  Lines take() { return std::exchange(lines, {}); }

  Lines lines;
  std::optional<SessionRow> idleTarget;
};

// Settings over memory defaults, installed as the shared ones, English.
struct SettingsStage {
  SettingsStage() : settings(defaults, center, dir.file("data"), [] { return std::vector<std::string>{"en-US"}; }),
                    scoped(settings) {}
  ManualScheduler loop;
  TempDir dir;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  AppSettings settings;
  AppSettings::ScopedShared scoped;
};

}  // namespace gp::test
