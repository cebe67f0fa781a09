/*
 * Turns the language setting into one of two interface languages and picks the matching text of a
 * pair. The forms of L chain: the one without settings passes the shared AppSettings on, and the
 * next asks them for the effective language and hands it to the inline form.
 */
#include "app/settings/Localization.h"

#include "app/settings/AppSettings.h"

namespace gp {

std::string_view rawValue(Lang lang) { return lang == Lang::en ? "en" : "zh"; }

std::optional<Lang> langFromRawValue(std::string_view raw) {
  if (raw == "zh") return Lang::zh;
  if (raw == "en") return Lang::en;
  return std::nullopt;
}

Lang effectiveLang(prefs::Language setting, const std::vector<std::string>& preferredLanguages) {
  switch (setting) {
    case prefs::Language::zh: return Lang::zh;
    case prefs::Language::en: return Lang::en;
    case prefs::Language::system: break;
  }
  // The first entry alone decides: "zh-Hans" gives zh, while "fr" or "ZH" gives en, even with a
  // Chinese entry further down.
  const std::string_view first =
      preferredLanguages.empty() ? std::string_view("en") : std::string_view(preferredLanguages[0]);
  return first.starts_with("zh") ? Lang::zh : Lang::en;
}

std::string L(const AppSettings& settings, std::string_view zh, std::string_view en) {
  return L(settings.effectiveLang(), zh, en);
}

std::string L(std::string_view zh, std::string_view en) {
  return L(AppSettings::shared(), zh, en);
}

}  // namespace gp
