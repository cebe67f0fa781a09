// The usage texts follow the app's language setting, read at each call.
#include <gtest/gtest.h>

#include "app/settings/AppSettings.h"
#include "app/usage/Pricing.h"
#include "app/usage/TextPicker.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/foundation/MemoryDefaults.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/usage/UsageTestSupport.h"

namespace gp {
namespace {

// One picker is built before any language is set and then used for every check. The expected text
// changes from Chinese to English and back on that same object, so a picker that fixed its
// language when it was built would fail at the first English check.
TEST(InterfaceTexts, FollowTheLanguageSetting) {
  ManualScheduler loop;
  MemoryDefaults defaults;
  NotificationCenter center{loop};
  usagetest::TempDir dir;
  std::vector<std::string> preferred{"zh-Hans-CN"};
  AppSettings settings(defaults, center, dir.path(), [&] { return preferred; });
  const TextPicker texts = interfaceTexts(settings);

  // No language has been set yet, so the preferred list decides.
  EXPECT_EQ(Pricing::displayName(std::nullopt, texts), "未知");  // system: Chinese first
  settings.setLanguage(prefs::Language::en);
  EXPECT_EQ(Pricing::displayName(std::nullopt, texts), "Unknown");
  EXPECT_EQ(TimeRange(TimeRange::week).label(texts), "This Week");
  settings.setLanguage(prefs::Language::zh);
  EXPECT_EQ(TimeRange(TimeRange::week).label(texts), "本周");
}

}  // namespace
}  // namespace gp
