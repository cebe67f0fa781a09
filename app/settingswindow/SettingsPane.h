#pragma once
// The Settings tab: a fixed bar of six section pills over one tall page of
// setting rows and cards that scrolls. Every control reads its setting once,
// when the page is built, and afterwards writes it through AppSettings,
// whose setters post what the rest of the app reacts to; the pane keeps no
// copy of a setting.
//
// The pills and the page follow each other: scrolling selects the pill of
// the last section whose header is near the top (the scroll spy), and a
// click on a pill scrolls its section's header to just below the bar in
// 0.26 s, the spy quiet meanwhile. Coming into view the page starts at the
// top, or at the section a theme pick asked for (the deep link).
//
// The highlights master switch leads four blocks: the always-on row, the
// terminal-click row and the caption and ring-style cards. With highlights
// off they are drawn at 40 % opacity and nothing inside them responds.
//
// Out of view the pane does nothing. In view it repaints the permission
// rows every 1.5 s (drawing only when one changed), tells its cards, tells
// them which part of them is scrolled into sight, and hears
// "AppSettingsDidChange" for them; leaving stops all of that. The cards
// built elsewhere (hidden sessions, jump priority, theme chooser, live
// preview, status colours, caption, ring styles) go into named slots. Main
// thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/attention/HotKeyRecorderView.h"
#include "app/core/HotKeyAction.h"
#include "app/settingswindow/CardSlot.h"
#include "app/settingswindow/SettingsPage.h"
#include "app/settingswindow/SettingsPaneServices.h"
#include "app/settingswindow/SettingsRow.h"
#include "app/settingswindow/SettingsSectionBar.h"
#include "app/settingswindow/TextBlock.h"
#include "app/widgets/SquareToggle.h"
#include "app/widgets/TabPane.h"
#include "app/widgets/WidgetContext.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/system/Subscription.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class StatusColorsCard;

class SettingsPane : public View, public TabPane {
 public:
  static constexpr int kSectionCount = 6;  // hot keys, theme, display, highlights, sounds, permissions
  static constexpr double kJumpSeconds = 0.26;
  static constexpr double kPermissionRefreshSeconds = 1.5;
  static constexpr double kDimmedAlpha = 0.4;

  SettingsPane(WidgetContext& ctx, SettingsPaneServices services);
  ~SettingsPane() override;

  // TabPane
  View& paneView() override { return *this; }
  void paneDidAppear() override;
  void paneDidDisappear() override;
  void refresh(const std::optional<UsageSnapshot>&) override {}
  Size minimumSize() const override { return {420, 360}; }
  bool isShown() const { return shown_; }

  // Hot keys, when no GlobalHotKeys was given: a recorded or cleared
  // combination goes to onRebind; setCombo shows one (an action without a
  // recorder is ignored).
  std::function<void(HotKeyAction, const std::optional<HotKeyCombo>&)> onRebind;
  void setCombo(HotKeyAction action, const std::optional<HotKeyCombo>& combo);
  HotKeyRecorderView* recorder(HotKeyAction action) const;

  // The pills' action: scrolls the section's header to just below the bar,
  // animated; an index outside the sections does nothing.
  void scrollToSection(int index);
  // Shows the Display section at once (the theme chooser's "edit colours").
  void showDisplaySection();
  // The theme chooser's pick: the next pane to come into view opens at the
  // Theme section, and the theme changes on the main loop's next turn.
  void pickTheme(const std::string& id);
  // The master switch's action: stores the setting, then dims or restores
  // the blocks that follow it.
  void setHighlightsEnabled(bool on);
  void refreshPermissionRows();

  // The top of a section's header in the page; 0 outside the sections.
  double headerTop(int section) const;
  SettingsSectionBar& sectionBar() const { return *bar_; }
  ScrollView& scrollView() const { return *scroll_; }
  SettingsPage& page() const { return *page_; }
  const std::vector<std::shared_ptr<PageBlock>>& highlightSubordinates() const { return subordinates_; }

  // The slot of a card built elsewhere; fill() puts the card in.
  CardSlot& slot(SettingsSlot which) const { return *slots_.at(which); }
  void fillSlot(SettingsSlot which, std::shared_ptr<SettingsCard> card);
  StatusColorsCard& statusColorsCard() const { return *statusColors_; }

  void layout() override;

 private:
  struct PermissionRow {
    std::shared_ptr<SquareToggle> box;
    std::function<bool()> isGranted;
  };

  // Builds the page top to bottom (SettingsPaneContents.cpp).
  void buildUI();
  std::shared_ptr<CardSlot> addSlot(SettingsSlot which, double gap, bool keepsPlace = false);
  void addHeader(int section, const std::string& text, double gap);
  std::shared_ptr<HotKeyRecorderView> makeRecorder(HotKeyAction action);

  void scrollSpy();
  // Tells each card the part of it now in sight, when that changed.
  void updateSight();
  // Scrolls at once so the section's header shows, and selects its pill.
  void jumpTo(int section);
  void applyHighlightGate(bool on);
  void startPermissionRefresh();
  void forEachCard(const std::function<void(SettingsCard&)>& fn) const;

  WidgetContext& ctx_;
  SettingsPaneServices services_;
  std::shared_ptr<SettingsSectionBar> bar_;
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<SettingsPage> page_;
  std::vector<std::shared_ptr<TextBlock>> sectionHeaders_;
  std::map<SettingsSlot, std::shared_ptr<CardSlot>> slots_;
  std::map<HotKeyAction, std::shared_ptr<HotKeyRecorderView>> recorders_;
  std::vector<Subscription> hotKeyBindings_;
  std::vector<std::shared_ptr<PageBlock>> subordinates_;
  std::vector<PermissionRow> permissionRows_;
  std::shared_ptr<StatusColorsCard> statusColors_;
  std::map<SettingsSlot, Rect> sight_;  // what each card was last told it shows

  bool shown_ = false;
  bool suppressSpy_ = false;
  std::uint64_t jumpGeneration_ = 0;
  Subscription spy_;
  LoopHandle permissionTimer_;
  ObserverToken settingsObserver_;
  WeakPtrFactory<SettingsPane> weak_{this};  // last
};

}  // namespace gp
