/*
 * Wraps the L() lookups as pickers; the settings are captured by reference, so they must outlive
 * the picker.
 */
#include "app/usage/TextPicker.h"

#include "app/settings/Localization.h"

namespace gp {

TextPicker interfaceTexts() {
  return [](std::string_view zh, std::string_view en) { return L(zh, en); };
}

TextPicker interfaceTexts(const AppSettings& settings) {
  return [&settings](std::string_view zh, std::string_view en) { return L(settings, zh, en); };
}

}  // namespace gp
