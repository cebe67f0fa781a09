#pragma once
// What a control asks its host to show when it opens a list of choices (a
// pop-up button's items). The host shows it as a menu and reports the
// choice through `choose`, or drops the request when dismissed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"

namespace gp {

class View;

struct PopUpItem {
  std::string title;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
};

struct PopUpRequest {
  std::vector<PopUpItem> items;
  int selectedIndex = -1;    // shown under the pointer
  std::weak_ptr<View> source;
  Rect anchor;               // in the source view's coordinates
  std::function<void(int index)> choose;
};

}  // namespace gp
