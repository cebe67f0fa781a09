#pragma once
// Shared pieces for the core tests: a temporary folder with file helpers, a
// settable wall clock, and a settings store over in-memory defaults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <string_view>

#include "app/settings/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"

namespace gp::test {

class TestDir {
 public:
  TestDir() {
    std::string pattern = ::testing::TempDir() + "gp-core-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TestDir() { (void)files::removeTree(path_); }
  TestDir(const TestDir&) = delete;
  TestDir& operator=(const TestDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return files::joinPath(path_, name); }
  // Writes `content` to `name` (folders made as needed) and returns the path.
  std::string write(std::string_view name, std::string_view content) const {
    std::string p = file(name);
    std::string dir = p.substr(0, p.rfind('/'));
    EXPECT_TRUE(files::makeDirs(dir).ok());
    // A plain write: the code under test never sees a half-written file here.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
    EXPECT_TRUE(out.good()) << p;
    return p;
  }
  void touch(std::string_view name, double mtime) const {
    EXPECT_TRUE(files::setModificationTime(file(name), mtime).ok());
  }

 private:
  std::string path_;
};

class TestClock : public WallClock {
 public:
  explicit TestClock(double t = 1'800'000'000.0) : t_(t) {}
  double now() const override { return t_; }
  void set(double t) { t_ = t; }
  void advance(double s) { t_ += s; }

 private:
  double t_;
};

// A settings store for tests that need hidden folders, icons or the sort mode.
struct SettingsHarness {
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  TestDir dir;
  AppSettings settings{defaults, center, dir.file("data"), [] { return std::vector<std::string>{"en-US"}; }};
};

}  // namespace gp::test
