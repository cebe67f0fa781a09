#pragma once
// Shared pieces of the installer tests: a temporary folder, small file helpers
// and a fake installer payload laid out like the real bundle's resources.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "installer/AppQuitter.h"
#include "installer/ILang.h"
#include "tests/support/TempDir.h"
#include "platform/foundation/Files.h"

namespace gp::installer::testing {

using TempDir = gp::test::TempDir;

// The installer's two languages, for the tests that read what it says.
inline const ILang kEnglish(false);
inline const ILang kChinese(true);

inline void writeText(const std::string& path, const std::string& text, unsigned mode = 0644) {
  auto slash = path.find_last_of('/');
  ASSERT_TRUE(files::makeDirs(path.substr(0, slash)).ok()) << path;
  ASSERT_TRUE(files::writeAtomic(path, text).ok()) << path;
  ::chmod(path.c_str(), mode);
}

inline std::string readText(const std::string& path) {
  auto text = files::readFile(path, 1 << 24);
  return text ? *text : std::string("<missing>");
}

inline bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

inline unsigned modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// An installer's prefix as the build lays it out: the app's program in bin/,
// the hook scripts, icons and the editor extension in share/glimmerpod.
// `version` is written into package.json as given (already JSON, e.g. "\"1.2.3\"").
struct FakePayload {
  std::string prefix;
  std::string program() const { return prefix + "/bin/glimmerpod"; }
  std::string share() const { return prefix + "/share/glimmerpod"; }
  std::string hooks() const { return share() + "/hooks"; }
  std::string extension() const { return share() + "/vscode-extension"; }
};

inline FakePayload makePayload(const std::string& prefix, const std::string& version = "\"1.2.3\"",
                               const std::string& marker = "new") {
  FakePayload p{prefix};
  writeText(p.program(), "#!/bin/sh\n# " + marker + "\n", 0755);
  writeText(p.share() + "/icons/hicolor/16x16/apps/glimmerpod.png", "png16 " + marker);
  writeText(p.share() + "/icons/hicolor/256x256/apps/glimmerpod.png", "png256 " + marker);
  writeText(p.share() + "/icons/hicolor/scalable/apps/glimmerpod.svg", "<svg/> " + marker);
  writeText(p.hooks() + "/glimmerpod-status.sh", "#!/bin/sh\n# status " + marker + "\n", 0644);
  writeText(p.hooks() + "/glimmerpod-usage.py", "# usage " + marker + "\n", 0644);
  writeText(p.hooks() + "/glimmerpod-hook", "helper " + marker + "\n", 0644);
  writeText(p.extension() + "/package.json", "{\"name\": \"focus\", \"version\": " + version + "}");
  writeText(p.extension() + "/extension.js", "// " + marker + "\n");
  writeText(p.extension() + "/README.md", "not shipped to editors\n");
  return p;
}

// Makes a folder refuse changes to its entries for the guard's life: the
// immutable flag where the system allows it (also for root), else read-only
// permissions. `active()` is false when neither works here.
class Unchangeable {
 public:
  explicit Unchangeable(std::string path) : path_(std::move(path)) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      int set = flags | FS_IMMUTABLE_FL;
      if (::ioctl(fd, FS_IOC_SETFLAGS, &set) == 0) immutable_ = true;
    }
    if (fd >= 0) ::close(fd);
    if (!immutable_ && ::geteuid() != 0 && ::chmod(path_.c_str(), 0555) == 0) readOnly_ = true;
  }
  ~Unchangeable() {
    if (immutable_) {
      int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
    if (readOnly_) ::chmod(path_.c_str(), 0755);
  }
  Unchangeable(const Unchangeable&) = delete;
  Unchangeable& operator=(const Unchangeable&) = delete;
  bool active() const { return immutable_ || readOnly_; }

 private:
  std::string path_;
  bool immutable_ = false;
  bool readOnly_ = false;
};

// Counts the requests instead of looking for processes.
class CountingQuitter final : public AppQuitter {
 public:
  void quitRunningApp(const std::string& installedApp) override { asked.push_back(installedApp); }
  std::vector<std::string> asked;
};

}  // namespace gp::installer::testing
