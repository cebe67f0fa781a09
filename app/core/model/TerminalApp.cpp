#include "app/core/model/TerminalApp.h"

namespace gp {

std::string_view rawValue(TerminalApp app) {
  switch (app) {
    case TerminalApp::terminal: return "com.apple.Terminal";
    case TerminalApp::iterm: return "com.googlecode.iterm2";
  }
  return {};
}

std::optional<TerminalApp> terminalAppFromRawValue(std::string_view raw) {
  for (TerminalApp app : {TerminalApp::terminal, TerminalApp::iterm}) {
    if (rawValue(app) == raw) return app;
  }
  return std::nullopt;
}

}  // namespace gp
