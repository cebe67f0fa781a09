#pragma once
// Every user-visible text of the usage store comes as a Chinese and an English
// pair; the caller decides which one to show (the app wires its interface
// language in here, tests pick one outright).
#include <functional>
#include <string>
#include <string_view>

namespace gp {

class AppSettings;

using TextPicker = std::function<std::string(std::string_view zh, std::string_view en)>;

inline TextPicker chineseTexts() {
  return [](std::string_view zh, std::string_view) { return std::string(zh); };
}
inline TextPicker englishTexts() {
  return [](std::string_view, std::string_view en) { return std::string(en); };
}

// The app's interface language, worked out at each call from the settings
// (the shared settings store when none is given).
TextPicker interfaceTexts();
TextPicker interfaceTexts(const AppSettings& settings);

}  // namespace gp
