#include "app/program/InstancePlace.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"

namespace gp {

namespace {

// A variable naming a folder counts only when it is an absolute path.
std::string absoluteFolder(const Environment& environment, const char* name) {
  std::string value = environment.get(name).value_or("");
  return value.starts_with('/') ? value : std::string();
}

}  // namespace

InstancePlace InstancePlace::forUser(const Environment& environment, const std::string& home) {
  if (std::string runtime = absoluteFolder(environment, "XDG_RUNTIME_DIR"); !runtime.empty()) {
    return {files::joinPath(runtime, "glimmerpod"), runtime};
  }
  std::string cache = absoluteFolder(environment, "XDG_CACHE_HOME");
  if (cache.empty()) cache = files::joinPath(home, ".cache");
  return {files::joinPath(cache, "glimmerpod"), {}};
}

}  // namespace gp
