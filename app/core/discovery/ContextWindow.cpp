#include "app/core/discovery/ContextWindow.h"

#include <array>
#include <string>
#include <vector>

#include "platform/foundation/Text.h"

namespace gp {
namespace {

constexpr std::array<std::string_view, 5> kFamilies = {"haiku", "sonnet", "opus", "fable", "mythos"};

bool isDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The parts of an identifier after "claude-": "opus-4-1-20250805-v1:0" (a
// provider's form) gives opus, 4, 1, 20250805, v1, 0.
std::vector<std::string_view> parts(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '-' || s[i] == '@' || s[i] == ':' || s[i] == '.' || s[i] == '_') {
      if (i > start) out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

}  // namespace

std::optional<std::int64_t> modelContextWindow(std::string_view model) {
  const std::string lower = text::toLower(model);
  // The user's pick of the long window, which every model the client offers
  // it for takes.
  if (lower.find("[1m]") != std::string::npos) return kLongContextWindow;
  constexpr std::string_view kPrefix = "claude-";
  const std::size_t at = lower.find(kPrefix);
  if (at == std::string::npos) return std::nullopt;
  std::string_view family;
  // The version is the first run of short numbers, before the family
  // ("claude-3-5-haiku") or after it ("claude-haiku-4-5-20251001"); a date
  // or a provider's revision ends it.
  std::vector<int> version;
  bool versionDone = false;
  for (std::string_view part : parts(std::string_view(lower).substr(at + kPrefix.size()))) {
    if (isDigits(part) && part.size() <= 2 && !versionDone) {
      version.push_back(std::stoi(std::string(part)));
      continue;
    }
    if (!version.empty()) versionDone = true;
    if (family.empty()) {
      for (std::string_view known : kFamilies) {
        if (part == known) family = known;
      }
      if (family.empty() && !isDigits(part)) return std::nullopt;  // another family
    }
  }
  if (family.empty() || version.empty()) return std::nullopt;
  const int major = version[0];
  const int minor = version.size() > 1 ? version[1] : 0;
  // The client's table: every model from version 5 on has the long window of
  // its own, and so has Opus from 4.7 on.
  if (major >= 5 || (family == "opus" && (major > 4 || (major == 4 && minor >= 7)))) return kLongContextWindow;
  return kStandardContextWindow;
}

bool isLongContextModel(std::string_view model) {
  return modelContextWindow(model) == kLongContextWindow;
}

std::int64_t sessionContextLimit(std::int64_t clientWindow, std::initializer_list<std::string_view> models,
                                 std::int64_t projectLimit) {
  if (clientWindow > 0) return clientWindow;
  for (std::string_view m : models) {
    if (text::toLower(m).find("[1m]") != std::string::npos) return kLongContextWindow;
  }
  for (std::string_view m : models) {
    if (auto window = modelContextWindow(m)) return *window;
  }
  return projectLimit;
}

}  // namespace gp
