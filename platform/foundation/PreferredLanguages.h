#pragma once
// The user's preferred languages, most preferred first, in the tag form the
// interface code compares against ("zh-Hans-CN", "en-US", "de").
//
// Read from LANGUAGE (a colon-separated list), else LC_ALL, else
// LC_MESSAGES, else LANG: the first of them that is set and not empty
// decides. "C" and "POSIX" name no language. When nothing names one the
// result is {"en-US"}, so the list is never empty.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gp {

class Environment;

std::vector<std::string> preferredLanguages(const Environment& env);

// One locale name ("zh_CN.UTF-8", "sr_RS@latin", "pt-BR") as a language tag;
// nullopt for "C", "POSIX" and names that are not a locale.
std::optional<std::string> languageTagFromLocale(std::string_view locale);

}  // namespace gp
