#pragma once
// A pop-up over an enumeration setting offers the titles of its cases in
// case order and shows the stored case's title; a pick is matched back by
// title, first equal case wins, and a title that names no case stores
// nothing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings/AppSettings.h"
#include "app/settings/Localization.h"
#include "app/settings/SettingsEnums.h"

namespace gp::choices {

template <typename E>
std::string caseTitle(E value, const AppSettings& s) {
  const prefs::CaseText& t = prefs::caseText(value);
  return L(s, t.zh, t.en);
}

template <typename E>
std::vector<std::string> caseTitles(const AppSettings& s) {
  std::vector<std::string> out;
  for (E value : prefs::allCases<E>()) out.push_back(caseTitle(value, s));
  return out;
}

template <typename E>
std::optional<E> caseWithTitle(std::string_view title, const AppSettings& s) {
  for (E value : prefs::allCases<E>()) {
    if (caseTitle(value, s) == title) return value;
  }
  return std::nullopt;
}

}  // namespace gp::choices
