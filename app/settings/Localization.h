#pragma once
// The interface speaks Chinese or English. Every user-visible text is written
// where it is used as a pair, Chinese first, and L picks one at the moment it
// is called: by the "language" setting, or for "system" by the first of the
// user's preferred languages. Nothing is cached, so a language change applies
// to every text built after it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/SettingsEnums.h"

namespace gp {

class AppSettings;

// The effective interface language; never stored.
enum class Lang { zh, en };

std::string_view rawValue(Lang lang);
std::optional<Lang> langFromRawValue(std::string_view raw);

// `zh` and `en` settings give themselves; `system` gives zh when the first
// preferred language (or "en" for an empty list) begins with "zh" (exact,
// case-sensitive), else en.
Lang effectiveLang(prefs::Language setting, const std::vector<std::string>& preferredLanguages);

// The English text when the effective language is English, else the Chinese
// one, with no formatting of its own. Reads the settings at every call; the
// form without settings reads AppSettings::shared(), which must be installed.
std::string L(std::string_view zh, std::string_view en);
std::string L(const AppSettings& settings, std::string_view zh, std::string_view en);
inline std::string L(Lang lang, std::string_view zh, std::string_view en) {
  return std::string(lang == Lang::en ? en : zh);
}

}  // namespace gp
