#pragma once
// The X settings manager's settings (the theme name Net/ThemeName, the title
// bars' Gtk/DecorationLayout, …), read from the _XSETTINGS_S<screen>
// selection owner's property and followed through its property changes,
// the owner going away and a new owner announcing itself (MANAGER on the
// root). Over a connection of its own on the main loop. Private to this
// floor.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Expected.h"
#include "platform/x11/xcb/XSettingsBlob.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

class XSettingsWatch {
 public:
  // Heard at every change of the settings: all of them, none without a
  // settings manager or a readable blob.
  using Sink = std::function<void(const std::optional<XSettings>&)>;
  static Expected<std::unique_ptr<XSettingsWatch>> start(MainLoop& loop, const std::string& display, Sink sink);
  // The settings as last read.
  const std::optional<XSettings>& settings() const { return current_; }

 private:
  XSettingsWatch(std::unique_ptr<XcbConnection> x, Sink sink);
  void findOwner();
  void readSettings();
  void handle(const xcb_generic_event_t& e);

  std::unique_ptr<XcbConnection> x_;
  Sink sink_;
  xcb_atom_t selection_ = 0, settings_ = 0, manager_ = 0;
  xcb_window_t owner_ = 0;
  std::optional<XSettings> current_;
};

}  // namespace gp::x11
