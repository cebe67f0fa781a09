#pragma once
// A settings store over in-memory defaults, a notification centre on a manual
// main loop, a temporary data directory and a fixed list of preferred
// languages, with every notification recorded.
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/AppSettings.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"

namespace gp::test {

struct Posted {
  std::string name;
  std::optional<AppSettings::DisplayKey> key;
  bool hasOtherObject = false;
  bool operator==(const Posted&) const = default;
};

inline std::string makeTempDir() {
  std::string pattern = ::testing::TempDir() + "gp-settings-XXXXXX";
  const char* made = mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  return pattern;
}

class SettingsFixture : public ::testing::Test {
 protected:
  SettingsFixture()
      : dataDir(files::joinPath(tempRoot, "data")),
        settings(defaults, center, dataDir, [this] { return preferred; }),
        token(center.observe("", [this](const Notification& n) {
          Posted p{n.name, std::nullopt, false};
          if (auto* key = n.objectAs<AppSettings::DisplayKey>()) {
            p.key = *key;
          } else if (n.object.has_value()) {
            p.hasOtherObject = true;
          }
          posted.push_back(p);
        })) {}

  ~SettingsFixture() override { (void)files::removeTree(tempRoot); }

  // Every test posts on the main thread, so delivery is synchronous; running
  // the loop only catches anything handed over from elsewhere.
  std::vector<Posted> takePosted() {
    loop.runUntilIdle();
    auto out = posted;
    posted.clear();
    return out;
  }

  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  std::string tempRoot = makeTempDir();
  std::string dataDir;
  std::vector<std::string> preferred{"en-US"};
  AppSettings settings;
  std::vector<Posted> posted;
  ObserverToken token;
};

inline Posted didChange(std::optional<AppSettings::DisplayKey> key = std::nullopt) {
  return {std::string(AppSettings::didChange), key, false};
}

}  // namespace gp::test
