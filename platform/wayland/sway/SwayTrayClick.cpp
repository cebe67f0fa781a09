#include "platform/wayland/sway/SwayTrayClick.h"

#include <string>

#include "platform/wayland/sway/SwayTree.h"

namespace gp::sway {

namespace {
using Json = nlohmann::json;

// The output the bar that was clicked is on: the focused one, else the first
// one showing.
const Json* clickedOutput(const Json& outputs) {
  if (!outputs.is_array()) return nullptr;
  const Json* first = nullptr;
  for (const Json& o : outputs) {
    if (!o.is_object() || !o.value("active", true)) continue;
    if (o.value("focused", false)) return &o;
    if (!first) first = &o;
  }
  return first;
}

// The work area of the workspace an output shows.
std::optional<ScreenRect> areaOf(const Json& output, const Json& workspaces) {
  auto name = output.find("current_workspace");
  if (name == output.end() || !name->is_string() || !workspaces.is_array()) return std::nullopt;
  for (const Json& w : workspaces)
    if (w.is_object() && w.value("name", std::string()) == name->get<std::string>()) return rectOf(w);
  return std::nullopt;
}

// Whether a list of waybar modules holds the tray ("tray", or "tray#name").
bool holdsTray(const Json& bar, const char* part) {
  auto modules = bar.find(part);
  if (modules == bar.end() || !modules->is_array()) return false;
  for (const Json& m : *modules)
    if (m.is_string() && (m.get<std::string>() == "tray" || m.get<std::string>().rfind("tray#", 0) == 0)) return true;
  return false;
}
}  // namespace

TrayEnd trayEndInWaybarConfig(std::string_view text) {
  Json config = Json::parse(text, nullptr, false, true);
  if (config.is_object()) config = Json::array({config});
  if (!config.is_array()) return TrayEnd::Right;
  for (const Json& bar : config) {
    if (!bar.is_object()) continue;
    if (holdsTray(bar, "modules-left")) return TrayEnd::Left;
    if (holdsTray(bar, "modules-center")) return TrayEnd::Center;
    if (holdsTray(bar, "modules-right")) return TrayEnd::Right;
  }
  return TrayEnd::Right;
}

std::optional<TrayClick> trayClickOnScreen(const Json& outputs, const Json& workspaces, TrayClick p, TrayEnd end) {
  const Json* output = clickedOutput(outputs);
  if (!output) return std::nullopt;
  const ScreenRect screen = rectOf(*output);
  if (screen.width <= 0 || screen.height <= 0) return std::nullopt;
  const bool onScreen = screen.contains({static_cast<double>(p.x), static_cast<double>(p.y)});
  TrayClick out = onScreen ? p : TrayClick{static_cast<int>(screen.x) + p.x, static_cast<int>(screen.y) + p.y};
  auto area = areaOf(*output, workspaces);
  if (!area || area->width <= 0 || area->height <= 0) return out;
  // On the line between the bar and the work area, which what opens beside
  // the bar opens from.
  const bool across = area->y > screen.y || area->maxY() < screen.maxY();
  if (area->y > screen.y) {
    out.y = static_cast<int>(area->y);  // a bar along the top
    out.bar = BarEdge::Top;
  } else if (area->maxY() < screen.maxY()) {
    out.y = static_cast<int>(area->maxY());  // one along the bottom
    out.bar = BarEdge::Bottom;
  } else if (area->x > screen.x) {
    out.x = static_cast<int>(area->x);  // one along the left side
    out.bar = BarEdge::Left;
  } else if (area->maxX() < screen.maxX()) {
    out.x = static_cast<int>(area->maxX());  // one along the right side
    out.bar = BarEdge::Right;
  } else {
    return out;
  }
  // The point is within the item: the tray's end of the bar tells where
  // (a side bar's first modules are at its top).
  const double from = across ? screen.x : screen.y, length = across ? screen.width : screen.height;
  int& along = across ? out.x : out.y;
  switch (end) {
    case TrayEnd::Left: along = static_cast<int>(from) + (across ? p.x : p.y); break;
    case TrayEnd::Center: along = static_cast<int>(from + length / 2); break;
    case TrayEnd::Right: along = static_cast<int>(from + length) - 1; break;
  }
  return out;
}

TrayClick trayClickOnScreen(SwayRequests& ipc, TrayClick p, TrayEnd end) {
  auto outputs = ipc.requestJson(Message::GetOutputs);
  auto workspaces = ipc.requestJson(Message::GetWorkspaces);
  if (!outputs || !workspaces) return p;
  return trayClickOnScreen(*outputs, *workspaces, p, end).value_or(p);
}

}  // namespace gp::sway
