#pragma once
// One editor window found by the scan: through the accessibility interface,
// or, where that has none, from the window list (then without an element).
#include <cstdint>
#include <string>

#include "app/core/model/EditorApp.h"
#include "platform/system/AXElement.h"

namespace gp {

struct ScannedWindow {
  std::uint32_t wid = 0;
  std::string title;
  AXElement element;  // none when the title came from the window list
  EditorApp editor = EditorApp::vscode;
};

}  // namespace gp
