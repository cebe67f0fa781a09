#pragma once
// Reads the members of one JSON object of a scene, checking kinds and ranges.
// The first problem found anywhere in the scene is kept (with the path of the
// member, such as applications[0].windows[2].bounds) and every later read
// returns its fallback, so the loader reads straight through and asks once at
// the end whether the scene was good.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/AXValue.h"
#include "platform/system/ScreenGeometry.h"

namespace gp::sim {

struct SceneProblem {
  std::optional<std::string> message;
  void report(const std::string& path, const std::string& what) {
    if (!message) message = (path.empty() ? std::string("scene") : path) + ": " + what;
  }
};

class SceneFields {
 public:
  // Reports a value that is not an object, or a member not in `allowed`
  // (a misspelt key would otherwise be ignored without a word).
  SceneFields(SceneProblem& problem, const nlohmann::json& value, std::string path,
              std::initializer_list<const char*> allowed);

  bool has(const char* key) const;
  std::string pathOf(const char* key) const;

  std::string text(const char* key, std::string fallback = "");
  bool flag(const char* key, bool fallback);
  double number(const char* key, double fallback,
                double min = std::numeric_limits<double>::lowest(),
                double max = std::numeric_limits<double>::max());
  std::optional<std::int64_t> integer(const char* key, std::int64_t min, std::int64_t max);
  std::optional<ScreenPoint> point(const char* key);
  std::optional<ScreenRect> rect(const char* key);
  std::vector<std::string> texts(const char* key);
  std::map<std::string, AXValue> attributes(const char* key);
  std::optional<AXValue> value(const char* key);
  // The elements of an array member (empty when absent), each with its path.
  std::vector<std::pair<const nlohmann::json*, std::string>> items(const char* key);

 private:
  const nlohmann::json* get(const char* key) const;
  std::optional<std::vector<double>> numbers(const char* key, std::size_t count, const char* shape);
  std::optional<AXValue> axValue(const nlohmann::json& v, const std::string& path);

  SceneProblem& problem_;
  const nlohmann::json* object_ = nullptr;
  std::string path_;
};

}  // namespace gp::sim
