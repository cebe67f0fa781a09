/*
 * Picks a browser window for a served editor by sorting the window list into two groups and trying
 * them from the strongest evidence to the weakest. Titles that name the served product form one
 * group, and windows owned by a known browser form the other. Both groups keep the front-to-back
 * order of the list, so the first entry is the frontmost.
 */
#include "app/attention/BrowserWindows.h"

#include <algorithm>
#include <array>

#include "app/attention/EditorWindowMatch.h"
#include "app/core/model/TitleSegments.h"
#include "platform/system/WindowList.h"

namespace gp {
namespace {

constexpr std::string_view kServedName = "code-server";

// Whole names, and the starts of names that come with a channel or build
// ("firefox-esr", "google-chrome-beta", "brave-browser-nightly").
constexpr std::array<std::string_view, 18> kBrowsers = {
    "chromium", "chrome", "google-chrome", "firefox", "librewolf", "waterfox", "floorp", "brave",
    "vivaldi", "opera", "msedge", "microsoft-edge", "epiphany", "falkon", "qutebrowser", "midori",
    "konqueror", "zen"};
constexpr std::array<std::string_view, 9> kBrowserIds = {
    "org.mozilla.firefox", "org.chromium.chromium", "com.google.chrome", "com.brave.browser",
    "com.vivaldi.vivaldi", "com.microsoft.edge", "org.gnome.epiphany", "io.gitlab.librewolf-community",
    "com.opera.opera"};

// Only ASCII letters change; other bytes pass through as they are.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool isBrowserName(std::string_view ownerName) {
  const std::string name = lower(ownerName);
  for (std::string_view id : kBrowserIds) {
    if (name == id) return true;
  }
  for (std::string_view browser : kBrowsers) {
    if (name == browser) return true;
    // A longer name must go on with a dash right after the browser's name: "firefox-esr" has one
    // at index 7 and matches "firefox", while "zenity" goes on with "i" after "zen" and does not.
    if (name.size() > browser.size() && name.starts_with(browser) && name[browser.size()] == '-') return true;
  }
  return false;
}

std::optional<BrowserWindow> browserWindowShowing(const std::vector<WindowInfo>& frontToBack,
                                                  const std::vector<std::string>& components) {
  std::vector<WindowTitle> served;
  std::vector<WindowTitle> browsers;
  for (const WindowInfo& w : frontToBack) {
    // Windows outside layer 0, without a number or without a title can't be matched or focused, so
    // they are left out of both groups.
    if (w.layer != 0 || w.number == 0 || w.name.empty()) continue;
    // Tested before the owner, so a window naming the product counts as served whatever program
    // owns it, and no window lands in both groups.
    if (containsAsWholeName(w.name, kServedName)) {
      served.push_back({w.number, w.name});
    } else if (isBrowserName(w.ownerName)) {
      browsers.push_back({w.number, w.name});
    }
  }
  // Precondition: the number belongs to a window of frontToBack, as the numbers in both groups do.
  auto owner = [&](std::uint32_t number) {
    auto it = std::find_if(frontToBack.begin(), frontToBack.end(),
                           [&](const WindowInfo& w) { return w.number == number; });
    return it->ownerPid;
  };
  // Without folder names there is no project to match, which leaves only the front served window
  // as a possible result.
  if (auto wid = components.empty() ? std::nullopt : matchProjectWindow(components, served))
    return BrowserWindow{*wid, owner(*wid), "its title names code-server and the project"};
  if (!served.empty())
    return BrowserWindow{served.front().wid, owner(served.front().wid), "the front window naming code-server"};
  if (auto wid = components.empty() ? std::nullopt : matchProjectWindow(components, browsers))
    return BrowserWindow{*wid, owner(*wid), "a browser window naming the project"};
  return std::nullopt;
}

}  // namespace gp
