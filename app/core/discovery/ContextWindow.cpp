#include "app/core/discovery/ContextWindow.h"

#include <array>
#include <string>

#include "platform/foundation/Text.h"

namespace gp {
namespace {

// Parts of the identifiers of long-context models, lower case: the suffix
// the client adds when the user picks the long window, and the models that
// have it by default.
constexpr std::array<std::string_view, 4> kLongContextParts = {"[1m]", "fable-5", "mythos-5", "opus-5-5"};

}  // namespace

bool isLongContextModel(std::string_view model) {
  const std::string lower = text::toLower(model);
  for (std::string_view part : kLongContextParts) {
    if (lower.find(part) != std::string::npos) return true;
  }
  return false;
}

std::int64_t sessionContextLimit(std::int64_t clientWindow, std::string_view startModel, std::string_view model,
                                 std::int64_t projectLimit) {
  if (clientWindow > 0) return clientWindow;
  if (isLongContextModel(startModel) || isLongContextModel(model)) return kLongContextWindow;
  return projectLimit;
}

}  // namespace gp
