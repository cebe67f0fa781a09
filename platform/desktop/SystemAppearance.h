#pragma once
// Whether the desktop asks for light or dark windows, and word when the
// user changes it. Main thread.
#include <functional>

#include "platform/graphics/Appearance.h"

namespace gp {

class SystemAppearance {
 public:
  using ChangeHandler = std::function<void(Appearance)>;
  virtual ~SystemAppearance() = default;
  virtual Appearance current() const = 0;
  // Called with the new appearance each time it changes (not for the current one).
  virtual void setOnChange(ChangeHandler handler) = 0;
};

}  // namespace gp
