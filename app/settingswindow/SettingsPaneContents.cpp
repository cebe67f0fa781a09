// The Settings page, top to bottom: what each block says, which setting it
// reads and writes, and the gap above it.
#include <string>

#include "app/settings/Localization.h"
#include "app/settings/Theme.h"
#include "app/settingswindow/CaptionCard.h"
#include "app/settingswindow/EnumChoices.h"
#include "app/settingswindow/HiddenSessionsCard.h"
#include "app/settingswindow/JumpPriorityCard.h"
#include "app/settingswindow/LivePreviewCard.h"
#include "app/settingswindow/RingStylesCard.h"
#include "app/settingswindow/SettingsPane.h"
#include "app/settingswindow/SettingsRowFactory.h"
#include "app/settingswindow/StatusColorsCard.h"
#include "app/settingswindow/ThemeChooserCard.h"
#include "platform/system/Accessibility.h"
#include "platform/ui/SystemColors.h"

namespace gp {
namespace {

using BoolGetter = bool (AppSettings::*)() const;
using BoolSetter = void (AppSettings::*)(bool);

// The getter runs once, here, for the switch's starting state; the setter is kept as a member
// pointer and runs on each flip. The callback holds s by reference, so the settings object must
// outlive the row. Getter and setter have to name the same setting: a mismatched pair still
// compiles, since the getters share one signature and so do the setters.
std::shared_ptr<SettingsRow> switchRow(const SettingsRowFactory& rows, AppSettings& s, const std::string& id,
                                       std::string title, std::string note, BoolGetter get, BoolSetter set) {
  return rows.toggleRow(id, std::move(title), std::move(note), (s.*get)(), [&s, set](bool on) { (s.*set)(on); });
}

// A pop-up of an enumeration setting's case titles.
template <typename E>
std::shared_ptr<SettingsRow> enumRow(const SettingsRowFactory& rows, AppSettings& s, const std::string& id,
                                     std::string title, std::string note, E current, void (AppSettings::*set)(E)) {
  // The pop-up deals in titles rather than values, so the current value goes in as its title and a
  // pick comes back as one. A title that matches no case yields an empty optional and leaves the
  // setting as it was. E is deduced from both current and set, so one enumeration's value cannot
  // be paired with another's setter.
  return rows.popupRow(id, std::move(title), std::move(note), choices::caseTitles<E>(s), choices::caseTitle(current, s),
                       [&s, set](const std::string& picked) {
                         if (auto value = choices::caseWithTitle<E>(picked, s)) (s.*set)(*value);
                       });
}

}  // namespace

// Puts an empty place for a card into the page, so the position is fixed here while the card
// itself can be made later. The map and the page share the slot; a second call with the same key
// would leave the first slot on the page but out of the map's reach.
std::shared_ptr<CardSlot> SettingsPane::addSlot(SettingsSlot which, double gap, bool keepsPlace) {
  auto slot = std::make_shared<CardSlot>(which, keepsPlace);
  slots_[which] = slot;
  page_->add(slot, gap);
  return slot;
}

// Headers land in sectionHeaders_ in call order, while the section number goes only into the
// identifier. buildUI therefore calls this with 0 to 5 in ascending order, which is also the order
// of the pill titles: Highlights is the fourth pill, "section.3" and sectionHeaders_[3]. A header
// added out of turn would make number and position disagree.
void SettingsPane::addHeader(int section, const std::string& text, double gap) {
  const AppSettings& s = ctx_.settings();
  auto header = std::make_shared<TextBlock>(TextBlock::Kind::header, text,
                                            Theme::font(12, Theme::sectionTitleWeight(s)), colors::kSecondaryLabel);
  header->layer()->name = "sectionHeader";
  header->setIdentifier("section." + std::to_string(section));
  sectionHeaders_.push_back(header);
  page_->add(header, gap);
}

// Fills scroll_ and page_, which must already exist, and creates the bar itself. It appends to the
// page, sectionHeaders_ and permissionRows_ without clearing them, so a second run would double
// the content. Slots are placed first, the cards go in near the end, and the highlight gate is
// applied last.
void SettingsPane::buildUI() {
  AppSettings& s = ctx_.settings();
  const SettingsRowFactory rows(ctx_, services_);

  // The frame: the pill bar over the scrolling page.
  bar_ = std::make_shared<SettingsSectionBar>(
      ctx_, std::vector<std::string>{L(s, "快捷键", "Hotkeys"), L(s, "主题", "Theme"), L(s, "显示", "Display"),
                                     L(s, "高亮", "Highlights"), L(s, "提示音", "Sounds"),
                                     L(s, "权限", "Permissions")});
  bar_->onSelect = [this](int index) { scrollToSection(index); };  // the bar lives inside the pane
  scroll_->layer()->name = "settingsScroll";
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  scroll_->setDocumentView(page_);
  addSubview(scroll_);
  addSubview(bar_);
  // Scrolling moves the clip view's bounds, so this one observer drives both the pill selection
  // and the report of which part of a card is in sight. The callback captures this, and the
  // subscription is held in spy_, a member of the same pane.
  spy_ = scroll_->contentView().observeBoundsChanges([this](ClipView&) {
    scrollSpy();
    updateSight();
  });

  // Hot keys.
  addSlot(SettingsSlot::hiddenSessions, 6, true);
  // The hidden sessions slot was added before this header, so section 0 does not begin with the
  // page's first block.
  addHeader(0, L(s, "全局快捷键", "Global Hotkeys"), 6);
  for (HotKeyAction action : allHotKeyActions) page_->add(rows.hotKeyRow(action, makeRecorder(action)), 8);
  auto hint = std::make_shared<TextBlock>(
      TextBlock::Kind::wrapping,
      L(s, "点右侧按钮后按下组合键（需配合 Shift、Ctrl、Alt 或 Super）；Esc 取消，Backspace 清除。",
        "Click the button on the right, then press a combo (needs Shift, Ctrl, Alt or Super); Esc to cancel, "
        "Backspace to clear."),
      Theme::font(11), colors::kTertiaryLabel);
  hint->layer()->name = "hotKeyHint";
  page_->add(hint, 14);
  addSlot(SettingsSlot::jumpPriority, 16);

  // Theme.
  addHeader(1, L(s, "主题", "Theme"), 18);
  addSlot(SettingsSlot::themeChooser, 8);

  // Display: the list, then the app.
  addHeader(2, L(s, "显示", "Display"), 18);
  // List and App are sub-headings, not sections: they bypass addHeader, so they get no entry in
  // sectionHeaders_ and no pill. Everything up to the next addHeader call belongs to section 2.
  page_->add(rows.subsectionHeader(L(s, "列表", "List"), L(s, "作用于会话列表", "Applies to the session list")), 6);
  addSlot(SettingsSlot::livePreview, 7);
  page_->add(switchRow(rows, s, "showStatusLabels", L(s, "状态标签", "Status labels"),
                       L(s, "在每个会话后显示「运行 / 完成 / 确认 / 闲置」",
                         "Show \"Running / Done / Needs Attention / Idle\" after each session"),
                       &AppSettings::showStatusLabels, &AppSettings::setShowStatusLabels),
             10);
  page_->add(switchRow(rows, s, "showDuration", L(s, "工作时长", "Working time"),
                       L(s, "在每个会话行显示 ⏱ 本次累计工作时长；关闭后右边各列一并左移",
                         "Show ⏱ accumulated working time on each row; off closes its column up"),
                       &AppSettings::showDuration, &AppSettings::setShowDuration),
             8);
  page_->add(switchRow(rows, s, "showTokens", "Tokens",
                       L(s, "在每个会话行显示 ◆ 当前上下文的 token 数（和下面的百分比同源，可以只留一个）",
                         "Show ◆ the session's context in raw tokens (same figure the percentage below is derived "
                         "from — keeping just one is fine)"),
                       &AppSettings::showTokens, &AppSettings::setShowTokens),
             8);
  page_->add(enumRow(rows, s, "contextGaugeStyle", L(s, "上下文占用", "Context gauge"),
                     L(s, "每个会话行显示当前上下文占用（百分比胶囊 / 底部细条；列表即时预览）",
                       "Show each session's context occupancy (percentage capsule / bottom bar; the list previews "
                       "live)"),
                     s.contextGaugeStyle(), &AppSettings::setContextGaugeStyle),
             8);
  page_->add(switchRow(rows, s, "showModelLabel", L(s, "模型标签", "Model label"),
                       L(s, "在每个会话行末尾显示当前模型胶囊（Opus 紫 / Sonnet 青 / Haiku 琥珀）",
                         "Show the current model as a chip at the end of each session row (Opus violet / Sonnet "
                         "teal / Haiku amber)"),
                       &AppSettings::showModelLabel, &AppSettings::setShowModelLabel),
             8);
  page_->add(switchRow(rows, s, "showStepLabel", L(s, "当前步骤", "Current step"),
                       L(s, "运行中显示正在跑的工具（▸ Bash · git push），以及后台 shell 提示；关闭后只留时长 / tokens",
                         "While running, show the tool in flight (▸ Bash · git push) plus background-shell notices; "
                         "off keeps just time / tokens"),
                       &AppSettings::showStepLabel, &AppSettings::setShowStepLabel),
             8);
  page_->add(enumRow(rows, s, "sortMode", L(s, "排序", "Sort"),
                     L(s, "自定义手动拖拽；按状态时「确认」的会话自动置顶",
                       "Custom = drag manually; By status auto-pins sessions needing attention"),
                     s.sortMode(), &AppSettings::setSortMode),
             8);
  // The colours card belongs to Display, which is why the theme chooser's onEditColors below leads
  // to this section.
  addSlot(SettingsSlot::statusColors, 10);
  page_->add(rows.subsectionHeader(L(s, "应用", "App"), L(s, "作用于整个 App", "Applies to the whole app")), 14);
  page_->add(enumRow(rows, s, "language", L(s, "语言", "Language"),
                     L(s, "界面显示语言（切换后即时生效）", "Interface language (applies immediately)"), s.language(),
                     &AppSettings::setLanguage),
             7);
  page_->add(enumRow(rows, s, "appearance", L(s, "外观", "Appearance"),
                     L(s, "浅色 / 深色主题，或跟随系统", "Light / dark theme, or follow the system"), s.appearance(),
                     &AppSettings::setAppearance),
             8);

  // Highlights: the master switch leads the four blocks after it.
  addHeader(3, L(s, "高亮", "Highlights"), 18);
  // Built with toggleRow instead of switchRow because storing the value is not enough: the click
  // has to pass through setHighlightsEnabled, which also dims or restores the blocks that follow.
  // Binding the setter directly would leave their look unchanged.
  page_->add(rows.toggleRow("highlightsEnabled", L(s, "启用高亮", "Enable highlights"),
                            L(s, "总开关；关闭后常驻圈、跳转落点、点击闪圈一律不画", "Master switch; off = nothing is ever drawn"),
                            s.highlightsEnabled(), [this](bool on) { setHighlightsEnabled(on); }),
             8);
  auto alwaysOn = switchRow(rows, s, "ringAlwaysOn", L(s, "常驻显示", "Always-on"),
                            L(s, "在每个可见的 Claude terminal 上常驻一圈状态色描边",
                              "Keep a status-colored ring on every visible Claude terminal"),
                            &AppSettings::ringAlwaysOn, &AppSettings::setRingAlwaysOn);
  auto onClick = switchRow(rows, s, "ringOnFocusClick", L(s, "点击终端时也显示", "Also show on terminal click"),
                           L(s, "在编辑器（VS Code、Cursor、Windsurf）里手动点进某个终端时，在它边框上闪一次（经编辑器扩展）",
                             "Flash the border once when you click into a terminal inside an editor "
                             "(VS Code, Cursor, Windsurf; through its extension)"),
                           &AppSettings::ringOnFocusClick, &AppSettings::setRingOnFocusClick);
  page_->add(alwaysOn, 8);
  page_->add(onClick, 8);
  auto caption = addSlot(SettingsSlot::caption, 8);
  auto ringStyles = addSlot(SettingsSlot::ringStyles, 8);
  // For caption and ring styles the list holds the slots, because the cards do not exist yet at
  // this point. The rows added next are in the Highlights section but outside the gate, so turning
  // highlights off leaves auto-jump, idle jump and the banner switch usable.
  subordinates_ = {alwaysOn, onClick, caption, ringStyles};
  page_->add(switchRow(rows, s, "autoJumpNextNeeds", L(s, "连续确认自动跳转", "Auto-jump to next prompt"),
                       L(s, "有多个待确认时，答完一个自动跳到下一个并高亮",
                         "When several need you, jump to the next after you answer one"),
                       &AppSettings::autoJumpNextNeeds, &AppSettings::setAutoJumpNextNeeds),
             8);
  page_->add(rows.idleJumpRow(L(s, "闲置时自动跳转", "Auto-jump when idle"),
                              L(s, "无鼠标/键盘动作达到时长后，自动跳到待确认的终端",
                                "After you're idle this long, jump to a terminal that needs you")),
             8);
  page_->add(rows.toggleRow("notifHighlightEnabled", L(s, "通知横幅高亮", "Notification banner highlight"),
                            L(s, "需确认 / 完成横幅的图标按对应状态的高亮样式做动画（波纹 / 收束 / 四角…）；关闭后只留静态状态色",
                              "Animate the needs/done banner icon in its status's highlight style (ripple / converge / "
                              "corners…); off = a static status frame only"),
                            s.notifHighlightEnabled(),
                            [&s, refresh = services_.refreshToastHighlights](bool on) {
                              // The setting is stored before the replay, so that toasts drawn
                              // again can find the new value. refresh is a copy of the service's
                              // function taken at build time; an empty one is skipped.
                              s.setNotifHighlightEnabled(on);
                              if (refresh) refresh();
                            }),
             8);

  // Sounds.
  addHeader(4, L(s, "提示音", "Sounds"), 18);
  page_->add(rows.soundRow("doneSound", L(s, "完成提示音", "Done sound"),
                           L(s, "轮次结束（绿）时播放", "Plays when a turn ends (green)"), s.doneSound(),
                           [&s](const std::string& v) { s.setDoneSound(v); }),
             8);
  page_->add(rows.soundRow("needsSound", L(s, "需确认提示音", "Needs-attention sound"),
                           L(s, "出现权限弹窗 / 等你确认（红）时播放", "Plays on a permission prompt / when it needs you (red)"),
                           s.needsSound(), [&s](const std::string& v) { s.setNeedsSound(v); }),
             8);
  page_->add(rows.volumeRow(L(s, "音量", "Volume"), L(s, "两个提示音的播放音量", "Playback volume for both alert sounds")),
             8);

  // Permissions.
  addHeader(5, L(s, "系统权限", "System Permissions"), 18);
  // The desktop's accessibility switch: editors show their terminal panes
  // only while it is on. A click asks for it to be turned on; the box shows
  // the answer at the next refresh.
  auto box = std::make_shared<SquareToggle>(L(s, "已开启", "On"));
  Accessibility* ax = services_.accessibility;
  // The argument true asks for the switch to be turned on. The result is dropped and the box is
  // not ticked here, because asking does not mean the switch is on.
  box->onClick = [ax] {
    if (ax) (void)ax->isTrusted(true);
  };
  // This query is repeated while the pane is in view, so it passes false: true would renew the
  // request at each refresh. Without the service it reports false and the box stays empty. The row
  // below shows this same box, so a refresh reaches what is on screen.
  permissionRows_.push_back({box, [ax] { return ax && ax->isTrusted(false); }});
  page_->add(rows.permissionRow("accessibility", L(s, "辅助功能", "Accessibility"),
                                L(s,
                                  "开启桌面的辅助功能，让 VS Code、Cursor、Windsurf 公开终端窗格，落点高亮圈才能圈住窗格；"
                                  "关闭时圈住编辑器窗口",
                                  "Turns on the desktop's accessibility so VS Code, Cursor and Windsurf show their "
                                  "terminal panes and the landing ring can go around the pane; while off, the ring "
                                  "goes around the editor's window"),
                                box),
             8);
  // An ordinary setting in spite of its place under Permissions: it has no entry in
  // permissionRows_, so the timed refresh passes it by.
  page_->add(rows.wrappingSwitchRow(
                 "usageProbeEnabled", L(s, "读取 Claude 用量", "Read Claude usage"),
                 L(s,
                   "后台运行 claude -p \"/usage\" 获取订阅配额（会话 % / 本周 %）显示在列表头部。"
                   "只在本机执行、不需要系统权限、不上传任何数据；关闭后配额数字可能不及时。",
                   "Runs claude -p \"/usage\" in the background to fetch subscription quota (session % / week %) "
                   "shown in the list header. Runs locally only, needs no system permission, uploads nothing; when "
                   "off the quota figures may lag."),
                 s.usageProbeEnabled(), [&s](bool on) { s.setUsageProbeEnabled(on); }),
             8);
  auto privacy = std::make_shared<TextBlock>(
      TextBlock::Kind::wrapping,
      L(s, "Glimmerpod 不需要其他系统权限 —— 本 App 只读写 ~/.claude 下的自有数据。",
        "Glimmerpod needs no other system permission — this app only reads/writes its own data under ~/.claude."),
      Theme::font(11), colors::kTertiaryLabel);
  privacy->layer()->name = "privacyNote";
  page_->add(privacy, 10);

  // The cards made from the settings alone. The chooser's palette line
  // names the palette the status colours card shows in use.
  fillSlot(SettingsSlot::hiddenSessions, std::make_shared<HiddenSessionsCard>(ctx_, services_.home));
  statusColors_ = std::make_shared<StatusColorsCard>(ctx_, services_.app);
  auto chooser = std::make_shared<ThemeChooserCard>(ctx_);
  chooser->onPick = [this](const std::string& id) { pickTheme(id); };  // the chooser lives inside the pane
  chooser->onEditColors = [this] { showDisplaySection(); };
  // The two cards call each other: the chooser asks for the palette name, and the colours card
  // reports a repaint. Both callbacks hold weak pointers, as strong ones would form a cycle that
  // keeps the pair alive after the pane is gone. Inside this lambda, colors is the captured card,
  // not the colour namespace.
  chooser->currentPaletteName = [colors = std::weak_ptr<StatusColorsCard>(statusColors_), &s] {
    auto card = colors.lock();
    return card ? card->selectionName() : L(s, "自定义", "Custom");
  };
  statusColors_->onRepaint = [weak = std::weak_ptr<ThemeChooserCard>(chooser)] {
    if (auto c = weak.lock()) c->refreshPaletteLine();
  };
  // Needed once by hand: currentPaletteName was set after the chooser was constructed, so the
  // constructor could not have used it.
  chooser->refreshPaletteLine();
  fillSlot(SettingsSlot::themeChooser, chooser);
  fillSlot(SettingsSlot::jumpPriority, std::make_shared<JumpPriorityCard>(ctx_));
  fillSlot(SettingsSlot::statusColors, statusColors_);
  fillSlot(SettingsSlot::livePreview, std::make_shared<LivePreviewCard>(ctx_));

  // The caption's look shows in the ring preview: a caption style pick
  // restarts it.
  auto captionCard = std::make_shared<CaptionCard>(ctx_);
  auto styles = std::make_shared<RingStylesCard>(ctx_);
  // The weak pointer keeps the caption card from owning its neighbour; once the ring styles card
  // is gone, a pick restarts nothing.
  captionCard->onStylePicked = [weak = std::weak_ptr<RingStylesCard>(styles)] {
    if (auto card = weak.lock()) card->replayPreview();
  };
  fillSlot(SettingsSlot::caption, captionCard);
  fillSlot(SettingsSlot::ringStyles, styles);

  // Comes last because the gate concerns the blocks in subordinates_, which is filled above. It is
  // called directly, not through setHighlightsEnabled, since the stored value is being shown here
  // and not changed.
  applyHighlightGate(s.highlightsEnabled());
}

}  // namespace gp
