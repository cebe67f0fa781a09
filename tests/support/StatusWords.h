#pragma once
// Statuses in tests: printed as their words in failure messages, and written
// as words in tables of cases (a word that names no status fails the test).
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "app/settings/SessionStatus.h"

namespace gp {

inline void PrintTo(SessionStatus status, std::ostream* os) { *os << statusWord(status); }

namespace test {

inline SessionStatus status(std::string_view word) {
  auto named = statusNamed(word);
  if (!named) ADD_FAILURE() << "no status is called \"" << word << '"';
  return named.value_or(SessionStatus::idle);
}

}  // namespace test
}  // namespace gp
