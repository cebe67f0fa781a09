/*
 * Maps the enum to its identifier and back; the reverse lookup compares with rawValue(), so both
 * directions share one spelling.
 */
#include "app/core/model/TerminalApp.h"

namespace gp {

std::string_view rawValue(TerminalApp app) {
  switch (app) {
    case TerminalApp::terminal: return "terminal";
  }
  return {};
}

std::optional<TerminalApp> terminalAppFromRawValue(std::string_view raw) {
  if (rawValue(TerminalApp::terminal) == raw) return TerminalApp::terminal;
  return std::nullopt;
}

}  // namespace gp
