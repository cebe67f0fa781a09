#pragma once
// Names of project-icon pictures. The names come back from the user defaults,
// which anyone can edit, and are joined to the icons folder to load and delete
// files; only the bare form we create, "<UUID>.png", is ever used as a path.
#include <string_view>

namespace gp {

// 8-4-4-4-12 hexadecimal digits joined by hyphens, then ".png"; nothing else
// (no folders, no dots, no other characters).
bool isIconFileName(std::string_view name);

}  // namespace gp
