#pragma once
// The shell's state without any window: whether the popover and the main
// window show, the capsule's animation phase and counts, and the rows last
// rendered. It stands in until the shell is built and lets the app run
// headless. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "app/core/ShellServices.h"

namespace gp {

class PublishedSessions;

class HeadlessShell final : public ShellServices {
 public:
  // `sessions` gives the rows the capsule's pulse follows; `onOpen` is called
  // whenever the popover or the main window opens (the app refreshes and
  // asks for a fresh usage probe there). `sessions` must outlive the shell.
  HeadlessShell(const PublishedSessions& sessions, std::function<void()> onOpen)
      : sessions_(sessions), onOpen_(std::move(onOpen)) {}

  void install() override { installed_ = true; }
  void togglePopover() override;
  void showMainWindow(MainTab tab) override;
  bool isPopoverShown() const override { return popoverShown_; }
  bool isMainWindowShown() const override { return mainShown_ && !parked_; }
  bool isMainWindowParked() const override { return parked_; }
  MainTab mainWindowTab() const override { return tab_; }
  void focusSession(std::int32_t shellPid) override { pinnedShell_ = shellPid; }
  void rebuildUIWholesale() override;
  void sampleMenuBands() override { ++menuBandSamples_; }
  void published(const std::vector<SessionRow>& rows) override { updateButton(rows); }
  void tick() override;
  void renderRows(const std::vector<SessionRow>& rows,
                  const std::optional<UsageSnapshot>& usage) override;

  // Redraws the capsule: the rows per status.
  void updateButton(const std::vector<SessionRow>& rows);
  // What closing or parking the window does.
  void closeMainWindow() { mainShown_ = false; parked_ = false; }
  void parkMainWindow() { if (mainShown_) parked_ = true; }

  bool installed() const { return installed_; }
  std::int64_t spinnerIndex() const { return spinnerIndex_; }
  int menuBandSamples() const { return menuBandSamples_; }
  int rebuilds() const { return rebuilds_; }
  // Rows per status word, as the capsule last showed them.
  const std::map<SessionStatus, int>& buttonCounts() const { return buttonCounts_; }
  const std::vector<SessionRow>& renderedRows() const { return rendered_; }
  const std::optional<UsageSnapshot>& renderedUsage() const { return renderedUsage_; }
  // The shell last pinned by focusSession (0: none yet).
  std::int32_t pinnedShell() const { return pinnedShell_; }

 private:
  const PublishedSessions& sessions_;
  std::function<void()> onOpen_;
  bool installed_ = false;
  bool popoverShown_ = false;
  bool mainShown_ = false;
  bool parked_ = false;
  MainTab tab_ = MainTab::sessions;
  std::int64_t spinnerIndex_ = 0;
  int menuBandSamples_ = 0;
  int rebuilds_ = 0;
  std::int32_t pinnedShell_ = 0;
  std::map<SessionStatus, int> buttonCounts_;
  std::vector<SessionRow> rendered_;
  std::optional<UsageSnapshot> renderedUsage_;
};

}  // namespace gp
