#pragma once
// Telling one terminal process's windows apart by their titles: a terminal
// window shows the title of its current tab, alone ("~/alpha") or followed by
// the program's name after a dash ("~/alpha — Konsole", "~/alpha - Terminal").
// Some put the program's title after their own instead (xfce4-terminal as it
// comes: "Terminal - ~/alpha"); that form is believed for our title mark only,
// which no program's own title repeats, never for a tab's ordinary title.
#include <sys/types.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/system/WindowList.h"

namespace gp::terminaltitles {

// Whether a window titled `windowTitle` shows the tab title `title`: equal,
// or `title` followed by a blank, a dash (-, – or —), a blank and a name.
// Blanks at either end do not count; an empty title shows nothing.
bool shows(std::string_view windowTitle, std::string_view title);
// Whether a window titled `windowTitle` shows the title mark `mark`: as
// shows() says, or after a name, a blank, a dash and a blank. The mark is a
// whole part of the title in either place, never a piece of a longer one.
bool showsMark(std::string_view windowTitle, std::string_view mark);

// The one ordinary window of `pid` in `windows` that shows `title`; none
// when no window or more than one does (a guess could raise the wrong one).
std::optional<WindowInfo> windowShowing(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view title);
// How many ordinary windows of `pid` show the tab title `title`.
int countShowing(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view title);
// The same for a title mark (showsMark).
std::optional<WindowInfo> windowShowingMark(const std::vector<WindowInfo>& windows, pid_t pid, std::string_view mark);

// How many ordinary windows `pid` owns.
int ordinaryWindows(const std::vector<WindowInfo>& windows, pid_t pid);
// The ordinary window of `pid` when it owns exactly one.
std::optional<WindowInfo> onlyWindow(const std::vector<WindowInfo>& windows, pid_t pid);

}  // namespace gp::terminaltitles
