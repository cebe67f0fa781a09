/*
 * Supplies the display titles of the setting enumerations and the length of the caption durations.
 * A title comes from the enumeration's case table, whose two texts go to the form of L that reads
 * the shared settings, so those must be installed first.
 */
#include "app/settings/SettingsEnums.h"

#include "app/settings/Localization.h"

namespace gp::prefs {

template <typename E>
std::string title(E value) {
  const CaseText& text = caseText(value);
  return L(text.zh, text.en);
}

// The template's body is visible only here, so an enumeration whose title is used elsewhere needs
// a line in this list, or linking fails.
template std::string title(Language);
template std::string title(Appearance);
template std::string title(SortMode);
template std::string title(RingStyle);
template std::string title(CaptionStyle);
template std::string title(CaptionDuration);
template std::string title(ContextGaugeStyle);

double seconds(CaptionDuration d) {
  switch (d) {
    case CaptionDuration::s5: return 5;
    case CaptionDuration::s10: return 10;
    case CaptionDuration::s20: return 20;
    case CaptionDuration::s30: return 30;
    case CaptionDuration::forever: return -1;
  }
  return 10;
}

}  // namespace gp::prefs
