/*
 * Picks the language from the first preferred entry: one starting with "zh", such as "zh_CN",
 * gives Chinese, and anything else English.
 */
#include "installer/ILang.h"

#include "platform/foundation/PreferredLanguages.h"

namespace gp::installer {

ILang ILang::fromPreferredLanguages(const std::vector<std::string>& languages) {
  std::string_view first = languages.empty() ? std::string_view("en") : languages.front();
  return ILang(first.substr(0, 2) == "zh");
}

ILang ILang::fromEnvironment(const Environment& env) {
  return fromPreferredLanguages(preferredLanguages(env));
}

}  // namespace gp::installer
