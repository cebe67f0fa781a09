/*
 * Turns the members of one JSON object into typed values and records the first thing that does not
 * fit. Each read looks its member up through get: an absent member quietly gives the fallback,
 * while one of the wrong kind or range gives the fallback and a report to the shared SceneProblem.
 * Nested objects get readers of their own on the same SceneProblem, with paths grown from the
 * parent's by pathOf and items. Nothing throws or stops at a problem, so the caller has to look at
 * SceneProblem::message after the last read.
 */
#include "platform/simulated/SceneFields.h"

#include <cmath>

#include "platform/foundation/Json.h"

namespace gp::sim {

using Json = nlohmann::json;

SceneFields::SceneFields(SceneProblem& problem, const Json& value, std::string path,
                         std::initializer_list<const char*> allowed)
    : problem_(problem), path_(std::move(path)) {
  if (!value.is_object()) {
    // object_ stays null from here on, so each later read finds nothing and gives its fallback
    // without a second report.
    problem_.report(path_, "expected an object");
    return;
  }
  // Only a pointer is kept: the JSON document has to outlive this reader and the pointers handed
  // out by items.
  object_ = &value;
  for (const auto& [key, member] : value.items()) {
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) problem_.report(path_, "unknown member \"" + key + "\"");
  }
}

const Json* SceneFields::get(const char* key) const {
  if (!object_) return nullptr;
  auto it = object_->find(key);
  // A member written as null still counts as present, so has is true for it and text, for one,
  // reports it.
  return it == object_->end() ? nullptr : &*it;
}

bool SceneFields::has(const char* key) const { return get(key) != nullptr; }

std::string SceneFields::pathOf(const char* key) const {
  // The top object has an empty path, which gives "displays" and not ".displays"; below it,
  // "applications[0]" and "windows" give "applications[0].windows".
  return path_.empty() ? std::string(key) : path_ + "." + key;
}

std::string SceneFields::text(const char* key, std::string fallback) {
  const Json* v = get(key);
  if (!v) return fallback;
  if (!v->is_string()) {
    problem_.report(pathOf(key), "expected text");
    return fallback;
  }
  return v->get<std::string>();
}

bool SceneFields::flag(const char* key, bool fallback) {
  const Json* v = get(key);
  if (!v) return fallback;
  if (!v->is_boolean()) {
    problem_.report(pathOf(key), "expected true or false");
    return fallback;
  }
  return v->get<bool>();
}

double SceneFields::number(const char* key, double fallback, double min, double max) {
  const Json* v = get(key);
  if (!v) return fallback;
  auto d = gp::json::toDouble(*v);
  // NaN is false in both comparisons and would slip through the range, hence the isfinite test.
  // Both limits are themselves allowed.
  if (!d || !std::isfinite(*d) || *d < min || *d > max) {
    problem_.report(pathOf(key),
                    "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
    return fallback;
  }
  return *d;
}

std::optional<std::int64_t> SceneFields::integer(const char* key, std::int64_t min,
                                                 std::int64_t max) {
  const Json* v = get(key);
  if (!v) return std::nullopt;
  auto i = gp::json::toInt64(*v);
  if (!i || *i < min || *i > max) {
    problem_.report(pathOf(key), "expected a whole number from " + std::to_string(min) + " to " +
                                     std::to_string(max));
    return std::nullopt;
  }
  return i;
}

std::optional<std::vector<double>> SceneFields::numbers(const char* key, std::size_t count,
                                                        const char* shape) {
  const Json* v = get(key);
  if (!v) return std::nullopt;
  std::vector<double> out;
  if (v->is_array() && v->size() == count) {
    for (const auto& item : *v) {
      auto d = gp::json::toDouble(item);
      if (!d || !std::isfinite(*d)) break;
      out.push_back(*d);
    }
  }
  // One test covers a member that is no array, a wrong length and a bad item, since each leaves
  // out short. With count 2, [1, "a"] stops after one number and is reported.
  if (out.size() != count) {
    problem_.report(pathOf(key), std::string("expected ") + shape);
    return std::nullopt;
  }
  return out;
}

std::optional<ScreenPoint> SceneFields::point(const char* key) {
  auto n = numbers(key, 2, "[x, y]");
  if (!n) return std::nullopt;
  return ScreenPoint{(*n)[0], (*n)[1]};
}

std::optional<ScreenRect> SceneFields::rect(const char* key) {
  auto n = numbers(key, 4, "[x, y, width, height] with a size of 0 or more");
  if (!n) return std::nullopt;
  // numbers only makes sure of four finite values, so the size is checked here. x and y may be
  // negative: [-100, 0, 800, 600] passes, [0, 0, -1, 600] does not.
  if ((*n)[2] < 0 || (*n)[3] < 0) {
    problem_.report(pathOf(key), "expected [x, y, width, height] with a size of 0 or more");
    return std::nullopt;
  }
  return ScreenRect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::vector<std::string> SceneFields::texts(const char* key) {
  std::vector<std::string> out;
  const Json* v = get(key);
  if (!v) return out;
  if (v->is_array()) {
    for (const auto& item : *v) {
      if (!item.is_string()) break;
      out.push_back(item.get<std::string>());
    }
    // A list with an item that is not text ends up shorter than the array and falls to the report;
    // an empty array matches at 0 and is a good, empty list.
    if (out.size() == v->size()) return out;
  }
  problem_.report(pathOf(key), "expected a list of texts");
  return {};
}

// Tries one JSON kind after another and reports only when none fits. The path comes from the
// caller, because the value may sit inside an attributes object rather than be a member of this
// reader.
std::optional<AXValue> SceneFields::axValue(const Json& v, const std::string& path) {
  if (v.is_string()) return AXValue(v.get<std::string>());
  if (v.is_boolean()) return AXValue(v.get<bool>());
  if (v.is_number()) {
    auto d = gp::json::toDouble(v);
    if (d && std::isfinite(*d)) return AXValue(*d);
  }
  if (v.is_array()) {
    std::vector<std::string> list;
    for (const auto& item : v) {
      if (!item.is_string()) break;
      list.push_back(item.get<std::string>());
    }
    if (list.size() == v.size()) return AXValue(std::move(list));
  }
  if (v.is_object() && v.size() == 1) {
    // The nested reader makes the report for whatever is wrong inside, so the branches below
    // return empty without one of their own. For {"pt": [1, 2]} its constructor reports the
    // unknown member, and the rect read at the end then finds nothing.
    SceneFields geometry(problem_, v, path, {"point", "size", "rect"});
    if (geometry.has("point")) {
      if (auto p = geometry.point("point")) return AXValue(*p);
      return std::nullopt;
    }
    if (geometry.has("size")) {
      auto n = geometry.numbers("size", 2, "[width, height]");
      if (n) return AXValue(ScreenSize{(*n)[0], (*n)[1]});
      return std::nullopt;
    }
    if (auto r = geometry.rect("rect")) return AXValue(*r);
    return std::nullopt;
  }
  problem_.report(path,
                  "expected text, true or false, a number, a list of texts, or "
                  "{\"point\"|\"size\"|\"rect\": [...]}");
  return std::nullopt;
}

std::optional<AXValue> SceneFields::value(const char* key) {
  const Json* v = get(key);
  if (!v) return std::nullopt;
  return axValue(*v, pathOf(key));
}

std::map<std::string, AXValue> SceneFields::attributes(const char* key) {
  std::map<std::string, AXValue> out;
  const Json* v = get(key);
  if (!v) return out;
  if (!v->is_object()) {
    problem_.report(pathOf(key), "expected an object of attribute names and values");
    return out;
  }
  for (const auto& [name, item] : v->items()) {
    if (name.empty()) {
      problem_.report(pathOf(key), "an attribute needs a name");
      continue;
    }
    // A bad value is reported and left out of the map, and the loop goes on with the remaining
    // names.
    if (auto value = axValue(item, pathOf(key) + "." + name)) out[name] = std::move(*value);
  }
  return out;
}

std::vector<std::pair<const Json*, std::string>> SceneFields::items(const char* key) {
  std::vector<std::pair<const Json*, std::string>> out;
  const Json* v = get(key);
  if (!v) return out;
  if (!v->is_array()) {
    problem_.report(pathOf(key), "expected a list");
    return out;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    // The pointers lead into the document itself, so it must not change while the caller walks the
    // list. The index in the path counts from 0.
    out.emplace_back(&(*v)[i], pathOf(key) + "[" + std::to_string(i) + "]");
  }
  return out;
}

}  // namespace gp::sim
