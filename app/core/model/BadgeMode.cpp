/*
 * Turns a custom icon into a badge, carrying its text along.
 */
#include "app/core/model/BadgeMode.h"

namespace gp {

BadgeMode BadgeMode::forIcon(const CustomIcon& icon) {
  return {icon.isImage() ? Kind::image : Kind::custom, icon.text};
}

}  // namespace gp
