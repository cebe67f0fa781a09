#pragma once
// What the shell asks of the floors above it (jumping and the editor) and of
// the desktop's Spaces. The program's entry wires an implementation; the
// shell calls it on the main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "app/core/model/SessionRow.h"

namespace gp {

class ShellActions {
 public:
  virtual ~ShellActions() = default;
  // Jumps to the session's window and highlights it.
  virtual void focus(const SessionRow& row) = 0;
  // Focuses a session in that folder, else opens the folder in the editor.
  // What keeps it from opening, said for the user (the editor is not
  // installed); none when it went.
  virtual std::optional<std::string> openProject(const std::string& path) = 0;
  // Whether a display (by its id) shows a full-screen Space now; false when
  // that cannot be told.
  virtual bool isFullscreenSpace(std::uint32_t displayId) const = 0;
  // Switches the display holding that window to the window's Space.
  virtual void switchToSpace(std::uint32_t windowNumber) = 0;
};

}  // namespace gp
