#pragma once
// The setting enumerations, stored in the user defaults by case name (the raw
// value), listed in declaration order, each with a Chinese/English title.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace gp::prefs {

enum class Language { system, zh, en };
enum class Appearance { system, light, dark };
enum class SortMode { custom, status };
enum class RingStyle { off, breath, ripple, sweep, corners, converge, neon, ants };
enum class CaptionStyle { hidden, outlineDot, accentRule, segmented, titlebar };
enum class CaptionDuration { s5, s10, s20, s30, forever };
enum class ContextGaugeStyle { capsule, bar, off };
// The aspect of a session row a display setting changed; the object of the
// "AppSettingsDidChange" notification for the display settings.
enum class DisplayKey { statusLabels, modelLabel, stepLabel, contextGauge, sortMode, statusColors,
                        duration, tokens };

// Case name and title texts, in declaration order.
struct CaseText {
  std::string_view raw;
  std::string_view zh;
  std::string_view en;
};

template <typename E>
struct EnumTable;  // specialised below with `cases`: an array of (case, CaseText) pairs

template <> struct EnumTable<Language> {
  static constexpr std::array<std::pair<Language, CaseText>, 3> cases{{
      {Language::system, {"system", "跟随系统", "System"}},
      // The two language names read the same in either language.
      {Language::zh, {"zh", "中文", "中文"}},
      {Language::en, {"en", "English", "English"}},
  }};
};
template <> struct EnumTable<Appearance> {
  static constexpr std::array<std::pair<Appearance, CaseText>, 3> cases{{
      {Appearance::system, {"system", "跟随系统", "System"}},
      {Appearance::light, {"light", "浅色", "Light"}},
      {Appearance::dark, {"dark", "深色", "Dark"}},
  }};
};
template <> struct EnumTable<SortMode> {
  static constexpr std::array<std::pair<SortMode, CaseText>, 2> cases{{
      {SortMode::custom, {"custom", "按项目分组", "By Project"}},
      {SortMode::status, {"status", "按状态分组", "By Status"}},
  }};
};
template <> struct EnumTable<RingStyle> {
  static constexpr std::array<std::pair<RingStyle, CaseText>, 8> cases{{
      {RingStyle::off, {"off", "不显示", "Off"}},
      {RingStyle::breath, {"breath", "光晕呼吸", "Breath"}},
      {RingStyle::ripple, {"ripple", "波纹扩散", "Ripple"}},
      {RingStyle::sweep, {"sweep", "流光环绕", "Sweep"}},
      {RingStyle::corners, {"corners", "四角对焦", "Corners"}},
      {RingStyle::converge, {"converge", "锁定收束", "Converge"}},
      {RingStyle::neon, {"neon", "霓虹通电", "Neon"}},
      {RingStyle::ants, {"ants", "虚线行军", "Marching Ants"}},
  }};
};
template <> struct EnumTable<CaptionStyle> {
  static constexpr std::array<std::pair<CaptionStyle, CaseText>, 5> cases{{
      {CaptionStyle::hidden, {"hidden", "不显示", "Off"}},
      {CaptionStyle::outlineDot, {"outlineDot", "描边圆点", "Outline + dot"}},
      {CaptionStyle::accentRule, {"accentRule", "深底竖条", "Accent rule"}},
      {CaptionStyle::segmented, {"segmented", "双段胶囊", "Segmented"}},
      {CaptionStyle::titlebar, {"titlebar", "标题栏", "Title bar"}},
  }};
};
template <> struct EnumTable<CaptionDuration> {
  static constexpr std::array<std::pair<CaptionDuration, CaseText>, 5> cases{{
      {CaptionDuration::s5, {"s5", "5 秒", "5s"}},
      {CaptionDuration::s10, {"s10", "10 秒", "10s"}},
      {CaptionDuration::s20, {"s20", "20 秒", "20s"}},
      {CaptionDuration::s30, {"s30", "30 秒", "30s"}},
      {CaptionDuration::forever, {"forever", "常驻显示", "Always"}},
  }};
};
template <> struct EnumTable<ContextGaugeStyle> {
  static constexpr std::array<std::pair<ContextGaugeStyle, CaseText>, 3> cases{{
      {ContextGaugeStyle::capsule, {"capsule", "百分比胶囊", "Capsule"}},
      {ContextGaugeStyle::bar, {"bar", "底部细条", "Bottom bar"}},
      {ContextGaugeStyle::off, {"off", "不显示", "Off"}},
  }};
};
// Never shown to the user: the titles are left empty.
template <> struct EnumTable<DisplayKey> {
  static constexpr std::array<std::pair<DisplayKey, CaseText>, 8> cases{{
      {DisplayKey::statusLabels, {"statusLabels", "", ""}},
      {DisplayKey::modelLabel, {"modelLabel", "", ""}},
      {DisplayKey::stepLabel, {"stepLabel", "", ""}},
      {DisplayKey::contextGauge, {"contextGauge", "", ""}},
      {DisplayKey::sortMode, {"sortMode", "", ""}},
      {DisplayKey::statusColors, {"statusColors", "", ""}},
      {DisplayKey::duration, {"duration", "", ""}},
      {DisplayKey::tokens, {"tokens", "", ""}},
  }};
};

// Every case, in declaration order.
template <typename E>
constexpr auto allCases() {
  constexpr auto& table = EnumTable<E>::cases;
  std::array<E, table.size()> out{};
  for (std::size_t i = 0; i < table.size(); ++i) out[i] = table[i].first;
  return out;
}

template <typename E>
constexpr const CaseText& caseText(E value) {
  for (const auto& entry : EnumTable<E>::cases) {
    if (entry.first == value) return entry.second;
  }
  return EnumTable<E>::cases.front().second;  // unreachable for a valid case
}

template <typename E>
constexpr std::string_view rawValue(E value) {
  return caseText(value).raw;
}

// Exact, case-sensitive match of a case name; no case for any other text.
template <typename E>
constexpr std::optional<E> fromRawValue(std::string_view raw) {
  for (const auto& entry : EnumTable<E>::cases) {
    if (entry.second.raw == raw) return entry.first;
  }
  return std::nullopt;
}

// The display title in the current interface language (see L).
template <typename E>
std::string title(E value);

// Seconds a caption stays up; -1 for forever (never times out).
double seconds(CaptionDuration d);

}  // namespace gp::prefs
