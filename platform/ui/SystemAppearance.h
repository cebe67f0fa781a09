#pragma once
// Whether the desktop asks for light or dark windows, where it puts title
// bar buttons, and word when the user changes either. Main thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Appearance.h"

namespace gp {

class SystemAppearance {
 public:
  using ChangeHandler = std::function<void(Appearance)>;
  virtual ~SystemAppearance() = default;
  virtual Appearance current() const = 0;
  // Called with the new appearance each time it changes (not for the current one).
  virtual void setOnChange(ChangeHandler handler) = 0;

  // Where the desktop puts a title bar's buttons, as a decoration layout
  // ("menu:minimize,close"); none when the desktop does not say.
  using LayoutHandler = std::function<void(const std::optional<std::string>&)>;
  virtual std::optional<std::string> decorationLayout() const { return std::nullopt; }
  // Called with the new layout each time it changes.
  virtual void setOnDecorationLayoutChange(LayoutHandler) {}
};

}  // namespace gp
