#pragma once
// Builds the row shapes of the Settings page, each wired to what its owner
// hands it: a switch, a pop-up, a sound pop-up that plays the pick, the
// idle-jump pair and the volume slider (these two read and write their
// settings themselves), a hot-key recorder, a permission box and a switch
// with a wrapping note; and the subsection header and the link-like text
// button. Every row reads its value once, here, and afterwards only writes.
// Each row is named by `id` (its view identifier and layer name).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/attention/HotKeyRecorderView.h"
#include "app/settingswindow/SettingsPaneServices.h"
#include "app/settingswindow/SettingsRow.h"
#include "app/settingswindow/SubsectionHeader.h"
#include "app/widgets/SquareToggle.h"
#include "app/widgets/TextButton.h"
#include "app/widgets/WidgetContext.h"

namespace gp {

class SettingsRowFactory {
 public:
  static constexpr double kPopUpWidth = 130;
  static constexpr double kIdlePopUpWidth = 88;
  static constexpr double kIdleSpacing = 12;
  static constexpr double kSliderWidth = 110;
  static constexpr double kPercentWidth = 40;
  static constexpr double kSliderSpacing = 8;
  static constexpr double kVolumeTextGap = 12;

  SettingsRowFactory(WidgetContext& ctx, const SettingsPaneServices& services) : ctx_(ctx), services_(services) {}

  std::shared_ptr<SettingsRow> toggleRow(const std::string& id, std::string title, std::string note, bool isOn,
                                         std::function<void(bool)> onChange) const;
  std::shared_ptr<SettingsRow> popupRow(const std::string& id, std::string title, std::string note,
                                        const std::vector<std::string>& items, const std::string& current,
                                        std::function<void(const std::string&)> onChange) const;
  // The pick is stored through onChange, then played (None plays nothing).
  std::shared_ptr<SettingsRow> soundRow(const std::string& id, std::string title, std::string note,
                                        const std::string& current,
                                        std::function<void(const std::string&)> onChange) const;
  std::shared_ptr<SettingsRow> idleJumpRow(std::string title, std::string note) const;
  std::shared_ptr<SettingsRow> volumeRow(std::string title, std::string note) const;
  std::shared_ptr<SettingsRow> hotKeyRow(HotKeyAction action, std::shared_ptr<HotKeyRecorderView> recorder) const;
  std::shared_ptr<SettingsRow> permissionRow(const std::string& id, std::string title, std::string note,
                                             std::shared_ptr<SquareToggle> box) const;
  std::shared_ptr<SettingsRow> wrappingSwitchRow(const std::string& id, std::string title, std::string note,
                                                 bool isOn, std::function<void(bool)> onChange) const;
  std::shared_ptr<SubsectionHeader> subsectionHeader(std::string title, std::string note) const;
  std::shared_ptr<TextButton> textButton(const std::string& title, std::function<void()> action) const;

 private:
  std::shared_ptr<SettingsRow> named(const std::string& id, std::shared_ptr<SettingsRow> row) const;

  WidgetContext& ctx_;
  const SettingsPaneServices& services_;
};

}  // namespace gp
