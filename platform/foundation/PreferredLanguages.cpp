/*
 * Turns the locale settings in the environment into an ordered list of language tags without
 * duplicates. Variables are tried from LANGUAGE down to LANG, and each name found goes through
 * languageTagFromLocale(), which strips the character set and modifier, checks the parts and puts
 * them together again in uniform case. Names that yield no tag are skipped, and a fixed default
 * fills an empty list.
 */
#include "platform/foundation/PreferredLanguages.h"

#include <algorithm>
#include <cctype>

#include "platform/foundation/Environment.h"

namespace gp {
namespace {

bool isAlpha(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

bool isDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Chinese is always written with its script, as the desktop reports it:
// Hong Kong, Macau and Taiwan use the traditional one.
std::string chineseScript(std::string_view region) {
  // An empty region, as in plain "zh", falls to "Hans".
  return region == "TW" || region == "HK" || region == "MO" ? "Hant" : "Hans";
}

std::string scriptFromModifier(std::string_view modifier) {
  if (modifier == "latin") return "Latn";
  if (modifier == "cyrillic") return "Cyrl";
  if (modifier == "devanagari") return "Deva";
  return "";
}

}  // namespace

std::optional<std::string> languageTagFromLocale(std::string_view locale) {
  if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return std::nullopt;
  std::string_view modifier;
  // The modifier has to come off before the character set: in "sr_RS.UTF-8@latin" it follows the
  // dot and would be cut away with it.
  if (const auto at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  if (const auto dot = locale.find('.'); dot != std::string_view::npos) {
    locale = locale.substr(0, dot);  // the character set says nothing about language
  }
  const auto sep = locale.find_first_of("_-");
  const std::string_view lang = locale.substr(0, sep);
  std::string_view rest = sep == std::string_view::npos ? std::string_view() : locale.substr(sep + 1);
  // With no separator the whole name is the language, so this check also turns away words longer
  // than three letters.
  if (lang.size() < 2 || lang.size() > 3 || !isAlpha(lang)) return std::nullopt;

  std::string script = scriptFromModifier(modifier);
  std::string region;
  if (!rest.empty()) {
    // Already a tag ("zh-Hant-TW") or a locale region ("zh_TW").
    const auto dash = rest.find('-');
    std::string_view first = rest.substr(0, dash);
    // Four letters are a script and replace one taken from the modifier. "zh-hant-tw" gives "Hant"
    // here and leaves "tw" to be checked as the region.
    if (first.size() == 4 && isAlpha(first)) {
      script = upper(first.substr(0, 1)) + lower(first.substr(1));
      rest = dash == std::string_view::npos ? std::string_view() : rest.substr(dash + 1);
      first = rest;
    } else if (dash != std::string_view::npos) {
      // A further part is allowed only after a script, so "en-US-x" is refused.
      return std::nullopt;
    }
    if (!first.empty()) {
      const bool alphaRegion = first.size() == 2 && isAlpha(first);
      // Three digits are an area code used as a region, as in "es-419".
      const bool numericRegion = first.size() == 3 && isDigits(first);
      if (!alphaRegion && !numericRegion) return std::nullopt;
      region = upper(first);
    }
  }
  std::string tag = lower(lang);
  if (tag == "zh" && script.empty()) script = chineseScript(region);
  if (!script.empty()) tag += "-" + script;
  if (!region.empty()) tag += "-" + region;
  return tag;
}

std::vector<std::string> preferredLanguages(const Environment& env) {
  std::vector<std::string> out;
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = env.get(name);
    if (!value || value->empty()) continue;
    std::string_view list = *value;
    const bool isList = std::string_view(name) == "LANGUAGE";
    while (!list.empty()) {
      // Only LANGUAGE is split at colons; the other variables hold one name, taken whole.
      const auto colon = isList ? list.find(':') : std::string_view::npos;
      const auto item = list.substr(0, colon);
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
      if (auto tag = languageTagFromLocale(item);
          tag && std::find(out.begin(), out.end(), *tag) == out.end()) {
        out.push_back(std::move(*tag));
      }
    }
    // The first locale variable that is set decides, even when it says "C";
    // a LANGUAGE list naming nothing usable leaves the choice to them.
    if (!isList || !out.empty()) break;
  }
  // Reached when nothing was set, or when the deciding variable named no language, such as
  // LC_ALL=C.
  if (out.empty()) out.emplace_back("en-US");
  return out;
}

}  // namespace gp
