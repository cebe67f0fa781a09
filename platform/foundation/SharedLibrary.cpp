/*
 * Opens a library, looks up its symbols and remembers the first one missing. Until complete
 * succeeds, the destructor closes the library, so callers finish their lookups, call complete, and
 * only then use the pointers.
 */
#include "platform/foundation/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace gp {

Expected<SharedLibrary> SharedLibrary::open(const std::string& file) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return makeError("cannot load " + file + ": " + (why ? why : "unknown error"));
  }
  return SharedLibrary(file, handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : file_(std::move(other.file_)),
      handle_(std::exchange(other.handle_, nullptr)),
      missing_(std::move(other.missing_)),
      kept_(other.kept_) {}

SharedLibrary::~SharedLibrary() {
  if (handle_ && !kept_) dlclose(handle_);
}

void* SharedLibrary::lookup(const char* symbol) {
  void* found = handle_ ? dlsym(handle_, symbol) : nullptr;
  if (!found && missing_.empty()) missing_ = symbol;
  return found;
}

Expected<void> SharedLibrary::complete() {
  if (!missing_.empty()) return makeError(file_ + " lacks " + missing_);
  kept_ = true;
  return {};
}

}  // namespace gp
