#pragma once
// One editor window found through the accessibility interface.
#include <cstdint>
#include <string>

#include "app/core/model/EditorApp.h"
#include "platform/system/AXElement.h"

namespace gp {

struct ScannedWindow {
  std::uint32_t wid = 0;
  std::string title;
  AXElement element;
  EditorApp editor = EditorApp::vscode;
};

}  // namespace gp
