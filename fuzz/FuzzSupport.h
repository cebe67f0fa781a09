#pragma once
// What the fuzz targets share: a broken invariant stops the run (libFuzzer
// saves the input), and a scratch folder of the process's own.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace gp::fuzz {

// Stops the run with the line of the broken invariant.
// (std::source_location needs a newer clang than the fuzz tree's.)
inline void check(bool ok, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken at %s:%d\n", file, line);
  std::abort();
}

// A folder made once per process and removed with everything in it at exit.
inline const std::string& scratchDir() {
  static const std::string dir = [] {
    std::string pattern = "/tmp/gp-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern.data());
    if (!made) std::abort();
    std::string path = made;
    static std::string removeAtExit;
    removeAtExit = "rm -rf '" + path + "'";
    std::atexit([] { (void)std::system(removeAtExit.c_str()); });
    return path;
  }();
  return dir;
}

inline void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Removes the plain files in `dir` (the targets' folders hold nothing else).
inline void emptyDir(const std::string& dir) {
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") ::unlink((dir + "/" + name).c_str());
    }
    ::closedir(d);
  }
}

}  // namespace gp::fuzz
