#pragma once
// The attributed texts of a session row's lower line and idle title, in
// dynamic colours that the label showing them resolves.
#include <string>

#include "app/settings/AppSettings.h"
#include "app/settings/SessionStatus.h"
#include "platform/graphics/AttributedString.h"

namespace gp::ChildCellText {

// A desktop-app window's meta line: replying, reply done, or idle.
AttributedString desktopMetaText(SessionStatus status, const AppSettings& settings);
// "▸ " and the step, in the working accent.
AttributedString stepText(const std::string& step, const AppSettings& settings);
// The project name, " · " when `meta` follows, then `meta` unchanged.
AttributedString prefixProject(const std::string& name, const AttributedString& meta, const AppSettings& settings);
// "Idle" and two blanks in the secondary label colour; the row shows the
// moon symbol after it.
AttributedString idleTitle(const AppSettings& settings);

}  // namespace gp::ChildCellText
