/*
 * Reads the token text and finds the shell pid in its first field, a view into the caller's
 * string.
 */
#include "app/core/FocusToken.h"

#include <limits>

#include "app/core/discovery/FileValues.h"
#include "platform/foundation/Files.h"

namespace gp {

std::string readFocusToken(const std::string& dataDir) {
  return filevalues::readTrimmed(files::joinPath(dataDir, "active-terminal"));
}

std::string_view focusTokenField(std::string_view token) {
  // For "::42:x" start is 2 and end 4, giving "42"; for "::" start reaches the size and the view
  // is empty.
  std::size_t start = 0;
  while (start < token.size() && token[start] == ':') ++start;
  std::size_t end = token.find(':', start);
  return token.substr(start, end == std::string_view::npos ? end : end - start);
}

std::optional<std::int32_t> focusedShellPid(std::string_view token) {
  std::string_view field = focusTokenField(token);
  if (field.empty()) return std::nullopt;
  auto value = filevalues::parseInt64(field);
  // Checked before narrowing, so 4294967297 gives none instead of 1.
  if (!value || *value <= 0 || *value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*value);
}

}  // namespace gp
