#pragma once
// The built glimmerpod-installer copied into a fake prefix (its payload
// beside it, as an install lays it out), run with a minimal environment onto
// a temporary root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InstallerTestSupport.h"
#include "platform/foundation/Process.h"

namespace gp::installer::testing {

inline const std::string kBuiltInstaller = std::string(GP_BINARY_DIR) + "/bin/glimmerpod-installer";

class InstallerProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files::exists(kBuiltInstaller)) << kBuiltInstaller << " is missing: build glimmerpod-installer";
    payload_ = makePayload(tmp_ / "prefix");
    program_ = payload_.prefix + "/bin/glimmerpod-installer";
    ASSERT_TRUE(files::copyTree(kBuiltInstaller, program_).ok());
  }

  std::string root() const { return tmp_ / "root"; }
  std::string home(const std::string& rel) const { return root() + "/home/" + rel; }
  std::string rootLine() const {
    return "root: " + root() + "/home/.local/share/glimmerpod | " + root() + "/home\n";
  }

  // The environment of a run: a minimal one plus `extra` ("NAME=value").
  std::vector<std::string> environment(const std::vector<std::string>& extra, const std::string& lang = "C") const {
    std::vector<std::string> env = {"HOME=" + (tmp_ / "real-home"), "PATH=/usr/bin:/bin", "LANG=" + lang,
                                    "GLIMMERPOD_INSTALL_ROOT=" + root()};
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
  }
  // Runs the installer to its end.
  ProcessResult run(const std::vector<std::string>& extra, const std::string& lang = "C") {
    std::vector<std::string> env = environment(extra, lang);
    auto result = gp::run({program_}, &env, 60.0);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
    return result.ok() ? *result : ProcessResult{};
  }

  TempDir tmp_;
  std::string program_;
  FakePayload payload_;
};

}  // namespace gp::installer::testing
