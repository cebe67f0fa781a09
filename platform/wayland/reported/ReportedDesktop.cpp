/*
 * Turns a report's JSON text into a ReportedDesktop, checking from the outside in: size, syntax,
 * desktop counts, then window by window. The field helpers hand their errors up through
 * windowFrom(), and the first one ends the parse, so a caller never sees half a report. The
 * finished list is sorted, which the lookups rely on for their order.
 */
#include "platform/wayland/reported/ReportedDesktop.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Json.h"
#include "platform/foundation/Text.h"

namespace gp::wayland {
namespace {

// A text field: a string, cut to the bound and made valid UTF-8.
Expected<std::string> textField(const nlohmann::json& object, const char* key, bool required) {
  auto it = object.find(key);
  // Null counts as missing: an error for a required field, empty text for an optional one.
  if (it == object.end() || it->is_null()) {
    if (required) return makeError(std::string("a window without ") + key);
    return std::string();
  }
  if (!it->is_string()) return makeError(std::string(key) + " is not text");
  std::string value = it->get<std::string>();
  // The cut counts bytes and may split a character, so the repair comes after it. With 1023 ASCII
  // bytes before a two-byte "é", only half of the "é" is kept.
  if (value.size() > kMaxReportedText) value.resize(kMaxReportedText);
  return text::repairUtf8(value);
}

// A whole number within [low, high]; `fallback` when missing.
Expected<std::int64_t> wholeField(const nlohmann::json& object, const char* key, std::int64_t low,
                                  std::int64_t high, std::int64_t fallback) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  auto value = json::toInt64(*it);
  // A value that cannot be read as a whole number is refused like one outside the range, not
  // replaced by the fallback.
  if (!value || *value < low || *value > high) return makeError(std::string(key) + " is out of range");
  return *value;
}

// Coordinates may come as fractions (scaled outputs); they must be finite.
Expected<double> coordinate(const nlohmann::json& object, const char* key, double low, double high) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number()) return makeError(std::string("a window without ") + key);
  const double value = it->get<double>();
  // NaN is neither below `low` nor above `high`, so the two comparisons alone would let it
  // through.
  if (!std::isfinite(value) || value < low || value > high) return makeError(std::string(key) + " is out of range");
  return value;
}

// More lenient than the other helpers: a value of the wrong type gives the fallback and does not
// refuse the report.
bool flag(const nlohmann::json& object, const char* key, bool fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

Expected<ReportedWindow> windowFrom(const nlohmann::json& w, int desktops) {
  if (!w.is_object()) return makeError("a window is not an object");
  ReportedWindow out;
  constexpr double kFar = 1e6;
  auto id = textField(w, "id", true);
  if (!id) return id.error();
  if (id->empty()) return makeError("a window with an empty id");
  out.id = std::move(*id);
  auto pid = wholeField(w, "pid", 0, 0x3fffffff, 0);
  auto x = coordinate(w, "x", -kFar, kFar);
  auto y = coordinate(w, "y", -kFar, kFar);
  auto width = coordinate(w, "width", 0, kFar);
  auto height = coordinate(w, "height", 0, kFar);
  // The upper bound is this report's own desktop count: with 4 desktops, -1 to 4 pass and 5 is
  // refused.
  auto desktop = wholeField(w, "desktop", -1, desktops, 0);
  auto stacking = wholeField(w, "stacking", INT32_MIN, INT32_MAX, 0);
  // The first error in this order is returned. The values may be dereferenced only after this loop
  // has found none.
  for (const Error* e : {pid ? nullptr : &pid.error(), x ? nullptr : &x.error(), y ? nullptr : &y.error(),
                         width ? nullptr : &width.error(), height ? nullptr : &height.error(),
                         desktop ? nullptr : &desktop.error(), stacking ? nullptr : &stacking.error()}) {
    if (e) return *e;
  }
  auto title = textField(w, "title", false);
  if (!title) return title.error();
  auto app = textField(w, "app", false);
  if (!app) return app.error();
  out.pid = static_cast<pid_t>(*pid);
  out.frame = {*x, *y, *width, *height};
  out.title = std::move(*title);
  out.app = std::move(*app);
  // -1 is how KWin says "every desktop".
  out.desktop = *desktop < 0 ? 0 : static_cast<int>(*desktop);
  out.stacking = *stacking;
  out.x11 = flag(w, "x11", false);
  out.active = flag(w, "active", false);
  out.minimized = flag(w, "minimized", false);
  // The one flag that defaults to true, so a script that leaves it out has its windows taken as
  // ordinary ones.
  out.normal = flag(w, "normal", true);
  out.fullScreen = flag(w, "fullscreen", false);
  return out;
}

}  // namespace

// The pointer leads into `windows`, so it holds only while that list is unchanged and alive.
const ReportedWindow* ReportedDesktop::find(std::string_view id) const {
  for (const auto& w : windows)
    if (w.id == id) return &w;
  return nullptr;
}

// If several windows claim to be active, the first in the list wins, which is the frontmost in a
// parsed report.
const ReportedWindow* ReportedDesktop::activeWindow() const {
  for (const auto& w : windows)
    if (w.active) return &w;
  return nullptr;
}

Expected<ReportedDesktop> parseReportedDesktop(std::string_view text) {
  // Checked before parsing, so an overlong text costs no parse. The bound is 4 × 1,048,576 =
  // 4,194,304 bytes.
  if (text.size() > kMaxReportBytes) return makeError("the report is too long");
  auto parsed = json::parse(text);
  if (!parsed) return makeError("the report is not JSON: " + parsed.error().message);
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) return makeError("the report is not an object");
  ReportedDesktop out;
  // Read first because it bounds both `current` and each window's desktop. A report without it has
  // 1 desktop, so "current": 2 is then refused.
  auto desktops = wholeField(doc, "desktops", 1, kMaxReportedDesktops, 1);
  if (!desktops) return desktops.error();
  out.desktops = static_cast<int>(*desktops);
  auto current = wholeField(doc, "current", 1, out.desktops, 1);
  if (!current) return current.error();
  out.current = static_cast<int>(*current);
  auto list = doc.find("windows");
  // An empty list is fine; a missing one is not.
  if (list == doc.end() || !list->is_array()) return makeError("the report has no window list");
  if (list->size() > kMaxReportedWindows) return makeError("the report lists too many windows");
  for (const auto& item : *list) {
    auto w = windowFrom(item, out.desktops);
    if (!w) return w.error();
    // Ids must be unique because window numbers are kept by id. They are compared as cut by
    // textField(). The search is linear, which the window bound keeps to at most 2048 × 2047 / 2 =
    // 2,096,128 comparisons.
    if (out.find(w->id)) return makeError("the report lists a window twice");
    out.windows.push_back(std::move(*w));
  }
  // Front to back; the report's order breaks ties.
  std::stable_sort(out.windows.begin(), out.windows.end(),
                   [](const ReportedWindow& a, const ReportedWindow& b) { return a.stacking > b.stacking; });
  return out;
}

}  // namespace gp::wayland
