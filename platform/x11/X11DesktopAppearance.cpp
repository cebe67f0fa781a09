/*
 * Merges two watched sources, the portal's colour scheme and the X settings' theme name, into one
 * light-or-dark answer. Each source's callback stores its raw value in the shared Impl and calls
 * update(), which decides afresh from both and reports only a changed result. The layout and icon
 * theme names come through the X settings callback alone and are compared and reported separately.
 * Setting a handler does not call it with the present value, so callers read that through the
 * getters.
 */
#include "platform/x11/X11DesktopAppearance.h"

#include "platform/foundation/Text.h"
#include "platform/portal/PortalColorScheme.h"
#include "platform/x11/xcb/XSettingsWatch.h"

namespace gp {

Appearance desktopAppearance(std::optional<uint32_t> portalColorScheme, const std::optional<std::string>& themeName) {
  if (portalColorScheme == 1u) return Appearance::Dark;
  if (portalColorScheme == 2u) return Appearance::Light;
  // Reached when the portal gave no value, or one other than 1 and 2. With scheme 0,
  // "Adwaita-Dark" gives Dark; with scheme 2 the same name has already given Light.
  if (themeName && text::toLower(*themeName).find("dark") != std::string::npos) return Appearance::Dark;
  return Appearance::Light;
}

struct X11DesktopAppearance::Impl {
  void update() {
    const Appearance now = desktopAppearance(scheme, theme);
    if (now == current) return;
    current = now;
    if (onChange) onChange(now);
  }

  Appearance current = Appearance::Light;
  std::optional<uint32_t> scheme;
  std::optional<std::string> theme;
  std::optional<std::string> layout;
  ChangeHandler onChange;
  LayoutHandler onLayoutChange;
  std::optional<std::string> iconTheme;
  IconThemeHandler onIconTheme;
  std::vector<std::string> problems;
  std::unique_ptr<x11::XSettingsWatch> xsettings;
  std::unique_ptr<portal::PortalColorScheme> portal;
};

std::unique_ptr<X11DesktopAppearance> X11DesktopAppearance::start(MainLoop& loop, DesktopAppearanceOptions options) {
  auto impl = std::make_unique<Impl>();
  // The callbacks hold this plain pointer: it stays good when the unique_ptr moves into the
  // returned object, since the Impl itself stays put.
  Impl* raw = impl.get();
  if (auto watch = x11::XSettingsWatch::start(loop, options.display, [raw](const std::optional<x11::XSettings>& s) {
        std::optional<std::string> layout = s ? s->string("Gtk/DecorationLayout") : std::nullopt;
        // With no settings the theme becomes none, so a stale dark name cannot outlast its source.
        raw->theme = s ? s->string("Net/ThemeName") : std::nullopt;
        raw->update();
        if (layout != raw->layout) {
          raw->layout = std::move(layout);
          if (raw->onLayoutChange) raw->onLayoutChange(raw->layout);
        }
        if (auto icons = s ? s->string("Net/IconThemeName") : std::nullopt; icons != raw->iconTheme) {
          raw->iconTheme = std::move(icons);
          if (raw->onIconTheme) raw->onIconTheme(raw->iconTheme);
        }
      }))
    impl->xsettings = std::move(*watch);
  else
    impl->problems.push_back("no X settings: " + watch.error().message);
  if (auto portal = portal::PortalColorScheme::start(options.bus, [raw](std::optional<uint32_t> scheme) {
        raw->scheme = scheme;
        raw->update();
      }))
    impl->portal = std::move(*portal);
  else
    impl->problems.push_back("no desktop portal: " + portal.error().message);
  return std::unique_ptr<X11DesktopAppearance>(new X11DesktopAppearance(std::move(impl)));
}

X11DesktopAppearance::X11DesktopAppearance(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

X11DesktopAppearance::~X11DesktopAppearance() {
  // Both watches end here while the fields and handlers their callbacks use still exist.
  impl_->portal.reset();
  impl_->xsettings.reset();
}

Appearance X11DesktopAppearance::current() const { return impl_->current; }

void X11DesktopAppearance::setOnChange(ChangeHandler handler) { impl_->onChange = std::move(handler); }

std::optional<std::string> X11DesktopAppearance::decorationLayout() const { return impl_->layout; }

void X11DesktopAppearance::setOnDecorationLayoutChange(LayoutHandler handler) {
  impl_->onLayoutChange = std::move(handler);
}

const std::vector<std::string>& X11DesktopAppearance::problems() const { return impl_->problems; }

std::optional<std::string> X11DesktopAppearance::iconThemeName() const { return impl_->iconTheme; }

void X11DesktopAppearance::setOnIconThemeChange(IconThemeHandler handler) { impl_->onIconTheme = std::move(handler); }

}  // namespace gp
