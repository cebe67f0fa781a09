/*
 * Checks a picture name by length, then suffix, then character by character, accepting hex digits
 * of either case.
 */
#include "app/settings/IconFileName.h"

#include <cctype>

namespace gp {

bool isIconFileName(std::string_view name) {
  constexpr std::string_view kSuffix = ".png";
  constexpr std::size_t kUuidLength = 36;
  // Must come first: substr throws when its start lies past the end, and the loop reads 36
  // characters unchecked.
  if (name.size() != kUuidLength + kSuffix.size()) return false;
  if (name.substr(kUuidLength) != kSuffix) return false;
  for (std::size_t i = 0; i < kUuidLength; ++i) {
    const bool hyphenSlot = i == 8 || i == 13 || i == 18 || i == 23;
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (hyphenSlot ? c != '-' : !std::isxdigit(c)) return false;
  }
  return true;
}

}  // namespace gp
