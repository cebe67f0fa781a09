#include "platform/simulated/SceneAppIds.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace gp::sim {

std::string currentAppId(std::string_view id) {
  // The older names: "com.", a vendor, and the product as the last part,
  // compared without case ("Terminal", "VSCode").
  struct Older {
    std::string_view lastPart, current;
  };
  static constexpr std::array<Older, 5> kOlder = {{{"terminal", "terminal"},
                                                   {"vscode", "code"},
                                                   {"230313mzl4w4u92", "cursor"},
                                                   {"windsurf", "windsurf"},
                                                   {"claudefordesktop", "claude-desktop"}}};
  if (!id.starts_with("com.")) return std::string(id);
  const std::size_t lastDot = id.rfind('.');
  if (lastDot <= 3) return std::string(id);  // "com.product": no vendor part
  std::string last(id.substr(lastDot + 1));
  std::transform(last.begin(), last.end(), last.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const Older& older : kOlder) {
    if (older.lastPart == last) return std::string(older.current);
  }
  return std::string(id);
}

}  // namespace gp::sim
