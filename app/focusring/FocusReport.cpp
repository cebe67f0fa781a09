#include "app/focusring/FocusReport.h"

#include "app/core/FocusToken.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Text.h"

namespace gp {

namespace {
// The extension writes a pid and a few short fields; anything longer is not a report.
constexpr std::size_t kMaxReportBytes = 4096;
}  // namespace

std::optional<std::int32_t> parseFocusReport(std::string_view text) {
  if (!text::isValidUtf8(text)) return std::nullopt;
  return focusedShellPid(text);
}

std::optional<std::int32_t> readFocusReport(const std::string& path,
                                            std::optional<double> notBefore) {
  if (notBefore) {
    auto info = files::lstat(path);
    if (!info || info->mtime < *notBefore) return std::nullopt;
  }
  // In the data folder, whose files are never read through a link.
  auto text = files::readFile(path, kMaxReportBytes, files::Links::refuse);
  if (!text) return std::nullopt;
  return parseFocusReport(*text);
}

}  // namespace gp
