/*
 * Translates a stored sound name into a title in the interface's language by searching one
 * constant table. A compile-time check ties the table to `kAlertSoundNames`, so a sound can't be
 * added, removed or moved there without this table following.
 */
#include "app/settingswindow/SoundTitles.h"

#include <array>

#include "app/settings/Localization.h"
#include "platform/foundation/AlertSoundNames.h"

namespace gp::choices {

namespace {

// Views into string literals, which live for the whole program, so the table can be `constexpr`
// and owns nothing.
struct Title {
  std::string_view name, zh, en;
};

// One for each of kAlertSoundNames, in its order; short enough for the
// pop-up to show whole.
constexpr std::array<Title, kAlertSoundNames.size()> kTitles = {{
    {"alarm-clock-elapsed", "闹钟", "Alarm clock"},
    {"audio-volume-change", "音量", "Volume"},
    {"bell", "铃声", "Bell"},
    {"camera-shutter", "快门", "Shutter"},
    {"complete", "完成", "Complete"},
    {"device-added", "设备接入", "Connect"},
    {"device-removed", "设备移除", "Disconnect"},
    {"dialog-error", "错误", "Error"},
    {"dialog-information", "信息", "Information"},
    {"dialog-warning", "警告", "Warning"},
    {"message", "消息", "Message"},
    {"message-new-instant", "新消息", "New message"},
    {"network-connectivity-established", "网络连接", "Online"},
    {"network-connectivity-lost", "网络断开", "Offline"},
    {"phone-incoming-call", "来电", "Incoming call"},
    {"phone-outgoing-busy", "忙音", "Line busy"},
    {"phone-outgoing-calling", "拨号", "Calling"},
    {"power-plug", "接通电源", "Plug in"},
    {"power-unplug", "断开电源", "Unplug"},
    {"screen-capture", "截屏", "Screenshot"},
    {"service-login", "登录", "Log in"},
    {"service-logout", "注销", "Log out"},
    {"suspend-error", "休眠失败", "Suspend error"},
    {"trash-empty", "清空回收站", "Empty trash"},
    {"window-attention", "窗口提醒", "Attention"},
    {"window-question", "询问", "Question"},
}};

// Too many rows already fail to compile, because the array takes its size from the name list. Too
// few would leave default entries at the end, and those are compared here as well, as is the
// order.
constexpr bool sameNames() {
  for (std::size_t i = 0; i < kTitles.size(); ++i)
    if (kTitles[i].name != kAlertSoundNames[i]) return false;
  return true;
}
static_assert(sameNames(), "a title for every theme sound, in the same order");

}  // namespace

// With "bell" the result is "铃声" or "Bell", by language. A name that isn't in the table comes back
// unchanged, so a sound stored under an unlisted name still gets a label.
std::string soundTitleOf(std::string_view name, const AppSettings& s) {
  for (const Title& t : kTitles)
    if (t.name == name) return L(s, t.zh, t.en);
  return std::string(name);
}

}  // namespace gp::choices
