#pragma once
// The desktop's light or dark preference on a Linux desktop. The desktop
// portal's `color-scheme` on the session bus comes first (1 asks for dark,
// 2 for light, 0 for no preference) and is followed as it changes; where no
// portal answers, or it has no preference, the X settings manager's theme
// name decides: a name with "dark" in it is dark. Both are watched for the
// life of this object, and so is the settings manager's title-bar layout
// (Gtk/DecorationLayout). Main thread; the loop must outlive it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/MainLoop.h"
#include "platform/ui/SystemAppearance.h"

namespace gp {

namespace dbus {
class SessionBus;
}

struct DesktopAppearanceOptions {
  std::string display;     // empty: the DISPLAY variable
  std::shared_ptr<dbus::SessionBus> bus;  // the program's connection; none: no portal
};

// The appearance the two sources ask for together.
Appearance desktopAppearance(std::optional<uint32_t> portalColorScheme, const std::optional<std::string>& themeName);

class X11DesktopAppearance final : public SystemAppearance {
 public:
  // Never fails as a whole: a source that cannot be reached leaves the
  // other (or light); problems() says which and why.
  static std::unique_ptr<X11DesktopAppearance> start(MainLoop& loop, DesktopAppearanceOptions options = {});
  ~X11DesktopAppearance() override;
  X11DesktopAppearance(const X11DesktopAppearance&) = delete;
  X11DesktopAppearance& operator=(const X11DesktopAppearance&) = delete;

  Appearance current() const override;
  void setOnChange(ChangeHandler handler) override;
  std::optional<std::string> decorationLayout() const override;
  void setOnDecorationLayoutChange(LayoutHandler handler) override;
  const std::vector<std::string>& problems() const;
  // The icon theme the settings manager names, now and at every change.
  using IconThemeHandler = std::function<void(const std::optional<std::string>&)>;
  std::optional<std::string> iconThemeName() const;
  void setOnIconThemeChange(IconThemeHandler handler);

 private:
  struct Impl;
  explicit X11DesktopAppearance(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gp
