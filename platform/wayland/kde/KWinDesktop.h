#pragma once
// The windows and desktops of KWin through a script of ours running inside
// it (DesktopReport.js): the script is written to a private folder, loaded
// with org.kde.kwin.Scripting and started; it calls this object's Report
// method with the whole desktop at start and after each change. Only calls
// from KWin's own bus connection are taken. Bringing a window forward or
// showing a desktop loads the same script once more with that one request,
// and unloads it when it says it is done. The reporting script is unloaded
// when this goes. Main thread only, apart from the commands (PostedCommands).
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/dbus/ExportedObject.h"
#include "platform/dbus/SessionBus.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/wayland/kde/KWinScripting.h"
#include "platform/wayland/reported/DesktopCommands.h"
#include "platform/wayland/reported/ReportedDesktopFeed.h"

namespace gp {
class MainLoop;
class MediaClock;
class SystemLog;
}  // namespace gp

namespace gp::wayland {

struct KWinDesktopOptions {
  std::string scriptFolder;  // made private (0700) when missing
  SystemLog* log = nullptr;
  const MediaClock* clock = nullptr;
  std::shared_ptr<Workspace> opener;           // opens files and URLs; may be empty
  std::function<std::string(pid_t)> identify;  // may be empty
  // What the names KWin knows our scripts by begin with ("<prefix>-desktop-report",
  // "<prefix>-once-N"): KWin keeps one script per name, so a second reader
  // on the same KWin (a test's, beside the app) takes another.
  std::string scriptPrefix = "glimmerpod";
};

inline constexpr const char* kReportPath = "/org/glimmerpod/DesktopReport";
inline constexpr const char* kReportInterface = "org.glimmerpod.DesktopReport";
// The reporter's name with the default prefix.
inline constexpr const char* kKWinReporterName = "glimmerpod-desktop-report";

class KWinDesktop final : public DesktopCommands {
 public:
  static Expected<std::shared_ptr<KWinDesktop>> start(MainLoop& loop, dbus::SessionBus& bus, KWinDesktopOptions options);
  ~KWinDesktop() override;
  KWinDesktop(const KWinDesktop&) = delete;
  KWinDesktop& operator=(const KWinDesktop&) = delete;

  // Main thread.
  void activateWindow(const std::string& id) override;
  void showDesktop(int desktop) override;

  ReportedDesktopFeed& feed() { return *feed_; }
  // KWin's connection once it is known.
  const std::optional<std::string>& kwinOwner() const { return owner_; }
  std::uint64_t reportsTaken() const { return reportsTaken_; }

  // How long a one-off script may take before it is unloaded anyway.
  static constexpr double kOneOffSeconds = 5;

 private:
  KWinDesktop(MainLoop& loop, dbus::SessionBus& bus, KWinDesktopOptions options);
  void findKWin();
  std::string reporterName() const { return options_.scriptPrefix + "-desktop-report"; }
  // The script with its settings line; `activate` / `desktop` make it a one-off.
  std::string scriptText(const std::string& plugin, const std::optional<std::string>& activate,
                         std::optional<int> desktop) const;
  void runScript(const std::string& plugin, const std::string& text);
  void unload(const std::string& plugin);
  void runOnce(const std::optional<std::string>& activate, std::optional<int> desktop);
  void kwinIs(const Expected<std::string>& owner);
  // Refuses a call that is not KWin's.
  bool fromKWin(dbus::MethodCall& call) const;
  void report(dbus::MethodCall& call);
  void done(dbus::MethodCall& call);
  void note(const std::string& line) const;

  MainLoop& loop_;
  KWinDesktopOptions options_;
  dbus::SessionBus& bus_;
  KWinScripting scripting_;
  std::unique_ptr<ReportedDesktopFeed> feed_;
  std::unique_ptr<dbus::ExportedObject> object_;
  std::optional<std::string> owner_;
  std::string uniqueName_;
  std::set<std::string> oneOffs_;  // one-off scripts loaded and not yet unloaded
  std::uint64_t nextOneOff_ = 1;
  std::uint64_t reportsTaken_ = 0;
  bool reporterLoaded_ = false;
  WeakPtrFactory<KWinDesktop> weak_{this};
};

}  // namespace gp::wayland
