#pragma once
// Scenes name applications as the app's desktop services do: by the name of
// the application's desktop file ("code", "cursor", "windsurf"),
// "claude-desktop" for the desktop app, and "terminal" for every terminal
// program. Scenes written before named them by reverse-domain identifiers
// ("com.vendor.Product"); such an identifier is read by its last part, so
// those scenes keep loading with the applications the app knows.
#include <string>
#include <string_view>

namespace gp::sim {

// The identifier a scene's application goes by today: `id` itself unless it
// is one of the older reverse-domain names.
std::string currentAppId(std::string_view id);

}  // namespace gp::sim
