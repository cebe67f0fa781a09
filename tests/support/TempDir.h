#pragma once
// A fresh folder under $TMPDIR (else /tmp) for one test, removed with
// everything in it when the test ends, read-only folders included.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gp::test {

// The path with links resolved (a temporary folder may sit under a linked
// /tmp), or the path itself when it cannot be resolved.
inline std::string realPath(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : path;
}

class TempDir {
 public:
  TempDir() : TempDir(defaultBase()) {}
  // Under `base` instead.
  explicit TempDir(const std::string& base) {
    std::string pattern = base + "/gp-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // Pre-order pass makes every folder writable, then a depth-first pass removes.
    ::nftw(path_.c_str(), [](const char* p, const struct stat* st, int type, FTW*) {
      if (type == FTW_D) ::chmod(p, st->st_mode | S_IRWXU);
      return 0;
    }, 16, FTW_PHYS);
    ::nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) {
      std::remove(p);
      return 0;
    }, 16, FTW_PHYS | FTW_DEPTH);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  static std::string defaultBase() {
    const char* base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
  }

  const std::string& path() const { return path_; }
  // A path inside the folder ("a/b" allowed).
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  std::string operator/(std::string_view name) const { return file(name); }
  // Writes `content` to `name` (plain stream, independent of the code under test).
  std::string write(std::string_view name, std::string_view content) const {
    std::string p = file(name);
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
  std::string read(std::string_view name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;
};

}  // namespace gp::test
