/*
 * Flattens sway's container tree into a list of windows and reads its workspace list. visit walks
 * down from the root, handing each node the output and workspace it lies in, and appends a record
 * for each view it meets. Children are taken in focus order with floating ones first, so the
 * list's order carries meaning; windowsInTree then moves visible windows to the front. The small
 * readers above the walk turn missing or wrongly typed fields into defaults, so one odd node does
 * not fail the whole reply.
 */
#include "platform/wayland/sway/SwayTree.h"

#include <algorithm>
#include <cerrno>

#include "platform/foundation/Json.h"
#include "platform/wayland/sway/SwayIpc.h"

namespace gp::sway {

namespace {
using Json = nlohmann::json;

// A missing field and one that does not convert to an integer both give the fallback.
std::int64_t intOf(const Json& node, const char* key, std::int64_t fallback = 0) {
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  return gp::json::toInt64(*it).value_or(fallback);
}

std::string stringOf(const Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool boolOf(const Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_boolean() && it->get<bool>();
}

// A view: a container that shows a client (sway names its shell).
bool isView(const Json& node) {
  if (node.contains("shell")) return true;
  auto app = node.find("app_id");
  auto window = node.find("window");
  return (app != node.end() && app->is_string()) || (window != node.end() && window->is_number());
}

// What the whole recursion shares: the windows found so far, and how many levels deep the walk is
// now.
struct Walk {
  std::vector<SwayWindow> out;
  int depth = 0;
};

// The children in focus order: those the "focus" list names first, in its
// order, then the rest as laid out.
std::vector<const Json*> inFocusOrder(const Json& node, const char* key, const Json* focus) {
  std::vector<const Json*> children;
  auto it = node.find(key);
  if (it == node.end() || !it->is_array()) return children;
  for (const Json& child : *it)
    if (child.is_object()) children.push_back(&child);
  if (!focus || !focus->is_array()) return children;
  auto rank = [focus](const Json* child) {
    // A child without an id is looked up as -1. One that the list does not name ranks as
    // focus->size(), behind all those it does.
    const std::int64_t id = intOf(*child, "id", -1);
    for (size_t i = 0; i < focus->size(); ++i)
      if (gp::json::toInt64((*focus)[i]) == id) return i;
    return focus->size();
  };
  // Stable, so children of equal rank keep their layout order. Children 5, 6, 7 with focus [7, 5]
  // rank 1, 2, 0 and come out as 7, 5, 6.
  std::stable_sort(children.begin(), children.end(),
                   [&](const Json* a, const Json* b) { return rank(a) < rank(b); });
  return children;
}

// `context` is what the ancestors established; it is copied before being changed, so a workspace's
// name reaches its descendants but not its siblings. `floating` is handed down as well, which
// marks views nested in a floating container as floating.
void visit(const Json& node, Walk& walk, const SwayWindow& context, bool floating) {
  // Bounds the recursion, and with it the stack, on a deeply nested reply; nodes below the limit
  // are left out.
  if (walk.depth >= gp::json::kMaxDepth) return;
  ++walk.depth;
  SwayWindow here = context;
  const std::string type = stringOf(node, "type");
  if (type == "output") here.output = stringOf(node, "name");
  if (type == "workspace") {
    here.workspace = stringOf(node, "name");
    here.workspaceId = intOf(node, "id");
    // The scratchpad's internal workspace becomes an empty name and id 0, which
    // SwaySpaces::spacesForWindow reads as being on no workspace.
    if (here.workspace == "__i3_scratch") {
      here.workspace.clear();
      here.workspaceId = 0;
    }
  }
  // The node's own fields go into a copy, so the children inherit only output and workspace from
  // `here`.
  if (isView(node) && type != "workspace") {
    SwayWindow w = here;
    w.id = intOf(node, "id");
    w.pid = static_cast<pid_t>(intOf(node, "pid"));
    w.title = stringOf(node, "name");
    w.appId = stringOf(node, "app_id");
    // X11 clients are known by their window class, which stands in when there is no app_id.
    if (auto props = node.find("window_properties"); w.appId.empty() && props != node.end() && props->is_object())
      w.appId = stringOf(*props, "class");
    w.x11Window = static_cast<std::uint32_t>(intOf(node, "window"));
    w.rect = rectOf(node);
    w.focused = boolOf(node, "focused");
    w.urgent = boolOf(node, "urgent");
    w.visible = boolOf(node, "visible");
    w.floating = floating || type == "floating_con";
    w.fullScreen = intOf(node, "fullscreen_mode") != 0;
    walk.out.push_back(std::move(w));
  }
  // The same list ranks both the floating and the tiled children, each group on its own.
  const Json* focus = node.contains("focus") ? &node["focus"] : nullptr;
  // Floating windows lie above the tiled ones of their workspace.
  for (const Json* child : inFocusOrder(node, "floating_nodes", focus)) visit(*child, walk, here, true);
  for (const Json* child : inFocusOrder(node, "nodes", focus)) visit(*child, walk, here, floating);
  // Undone on the way out, so depth measures nesting and not the number of nodes visited.
  --walk.depth;
}
}  // namespace

// A missing coordinate or size reads as 0, so callers that need a real area test for a positive
// width and height.
ScreenRect rectOf(const Json& node) {
  auto it = node.find("rect");
  if (it == node.end() || !it->is_object()) return {};
  return ScreenRect{static_cast<double>(intOf(*it, "x")), static_cast<double>(intOf(*it, "y")),
                    static_cast<double>(intOf(*it, "width")), static_cast<double>(intOf(*it, "height"))};
}

// A reply without "nodes" is an error, whereas a tree that holds no views gives an empty list.
Expected<std::vector<SwayWindow>> windowsInTree(const nlohmann::json& tree) {
  if (!tree.is_object() || !tree.contains("nodes")) return makeError("sway's tree has no nodes", EPROTO);
  Walk walk;
  visit(tree, walk, SwayWindow{}, false);
  // Windows on the workspaces shown first, keeping the focus order within.
  std::stable_partition(walk.out.begin(), walk.out.end(), [](const SwayWindow& w) { return w.visible; });
  // The explicit move matters: a member of a local variable is not moved implicitly on return, so
  // the vector would be copied.
  return std::move(walk.out);
}

Expected<std::vector<SwayWindow>> currentViews(SwayRequests& ipc) {
  auto tree = ipc.requestJson(Message::GetTree);
  if (!tree) return tree.error();
  return windowsInTree(*tree);
}

// Entries that are not objects are skipped, and a workspace without a number gets -1, which keeps
// it apart from a workspace numbered 0.
Expected<std::vector<SwayWorkspaceInfo>> workspacesIn(const nlohmann::json& reply) {
  if (!reply.is_array()) return makeError("sway's workspaces are not a list", EPROTO);
  std::vector<SwayWorkspaceInfo> out;
  for (const Json& w : reply) {
    if (!w.is_object()) continue;
    out.push_back({intOf(w, "id"), static_cast<int>(intOf(w, "num", -1)), stringOf(w, "name"), stringOf(w, "output"),
                   boolOf(w, "visible"), boolOf(w, "focused")});
  }
  return out;
}

}  // namespace gp::sway
