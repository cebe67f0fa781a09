#pragma once
// What a project, host or status tile shows. The session model decides it
// for a row; the widget kit's badge draws it.
#include <string>

#include "app/settings/CustomIcon.h"
#include "app/settings/SessionStatus.h"

namespace gp {

struct BadgeMode {
  enum class Kind { status, custom, image, vscode, cursor, windsurf, terminal, desktop };
  Kind kind = Kind::vscode;
  // The emoji (custom) or the picture's file name (image); empty otherwise.
  std::string text;
  // The group's status (status); idle otherwise.
  SessionStatus status = SessionStatus::idle;

  static BadgeMode of(Kind kind, std::string text = {}) { return {kind, std::move(text)}; }
  static BadgeMode forStatus(SessionStatus status) { return {Kind::status, {}, status}; }
  // An emoji icon gives `custom`, a picture gives `image`.
  static BadgeMode forIcon(const CustomIcon& icon);

  bool operator==(const BadgeMode&) const = default;
};

}  // namespace gp
