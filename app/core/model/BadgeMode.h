#pragma once
// What a project, host or status tile shows. The session model decides it
// for a row; the shell's badge draws it.
#include <string>

#include "app/settings/CustomIcon.h"

namespace gp {

struct BadgeMode {
  enum class Kind { status, custom, image, vscode, cursor, windsurf, terminal, desktop };
  Kind kind = Kind::vscode;
  // The status word (status), the emoji (custom) or the picture's file name
  // (image); empty for the host kinds.
  std::string text;

  static BadgeMode of(Kind kind, std::string text = {}) { return {kind, std::move(text)}; }
  // An emoji icon gives `custom`, a picture gives `image`.
  static BadgeMode forIcon(const CustomIcon& icon);

  bool operator==(const BadgeMode&) const = default;
};

}  // namespace gp
