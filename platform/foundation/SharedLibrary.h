#pragma once
// A library opened at run time to fill a table of typed function pointers:
// opened with every symbol bound now and none made global, looked up entry
// by entry, and refused whole (closed again) when any entry is missing, so
// a table that comes back is complete. A library that served stays mapped:
// the ones we load keep state (thread caches, registered types) that must
// not outlive them.
#include <string>

#include "platform/foundation/Expected.h"

namespace gp {

class SharedLibrary {
 public:
  // Fails with "cannot load <file>: <why>".
  static Expected<SharedLibrary> open(const std::string& file);
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&&) = delete;
  ~SharedLibrary();

  // Points `entry` at `symbol`, or notes it as missing.
  template <class Function>
  void find(Function& entry, const char* symbol) {
    entry = reinterpret_cast<Function>(lookup(symbol));
  }
  // Every lookup found its symbol; else "<file> lacks <first missing>", and
  // the library is closed.
  Expected<void> complete();

 private:
  SharedLibrary(std::string file, void* handle) : file_(std::move(file)), handle_(handle) {}
  void* lookup(const char* symbol);

  std::string file_;
  void* handle_ = nullptr;
  std::string missing_;
  bool kept_ = false;
};

}  // namespace gp
