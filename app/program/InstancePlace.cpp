#include "app/program/InstancePlace.h"

#include <cstdint>
#include <cstdio>

#include "platform/foundation/Environment.h"
#include "platform/foundation/Files.h"
#include "platform/system/InstanceLock.h"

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

std::string InstancePlace::lockName() const {
  const std::string prefix = "glimmerpod-instance:";
  if (prefix.size() + folder.size() <= InstanceLock::kMaxName) return prefix + folder;
  // FNV-1a: the same name from every build, so copies of two versions still
  // find each other.
  std::uint64_t digest = 14695981039346656037ull;
  for (unsigned char c : folder) digest = (digest ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return prefix + hex;
}

std::string InstancePlace::socketAddress() const { return abstractSocketAddress(lockName()); }

std::string InstancePlace::lockFile() const { return files::joinPath(folder, "instance.lock"); }

std::string InstancePlace::socketFile() const { return files::joinPath(folder, "instance.socket"); }

}  // namespace gp
