#pragma once
// The X settings manager's theme and icon theme names (Net/ThemeName,
// Net/IconThemeName), read from the
// _XSETTINGS_S<screen> selection owner's property and followed through its
// property changes, the owner going away and a new owner announcing itself
// (MANAGER on the root). Over a connection of its own on the main loop.
// Private to this floor.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

class XSettingsWatch {
 public:
  // Heard at every change of the settings: the theme name, none without a
  // settings manager or a readable name.
  using Sink = std::function<void(std::optional<std::string>)>;
  static Expected<std::unique_ptr<XSettingsWatch>> start(MainLoop& loop, const std::string& display, Sink sink);
  // The theme name as last read.
  const std::optional<std::string>& themeName() const { return theme_; }
  // The icon theme's name as last read (known when the sink hears).
  const std::optional<std::string>& iconThemeName() const { return iconTheme_; }

 private:
  XSettingsWatch(std::unique_ptr<XcbConnection> x, Sink sink);
  void findOwner();
  void readSettings();
  void handle(const xcb_generic_event_t& e);

  std::unique_ptr<XcbConnection> x_;
  Sink sink_;
  xcb_atom_t selection_ = 0, settings_ = 0, manager_ = 0;
  xcb_window_t owner_ = 0;
  std::optional<std::string> theme_, iconTheme_;
};

}  // namespace gp::x11
