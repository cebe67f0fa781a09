// A desktop whose accessibility cannot be reached says so to every caller:
// not trusted, no prompt at launch, no element, every call refused with why.
#include <gtest/gtest.h>

#include "platform/system/UnreachableAccessibility.h"

namespace gp {
namespace {

TEST(UnreachableAccessibility, EveryCallIsRefusedWithTheReason) {
  UnreachableAccessibility ax("no session bus");
  EXPECT_FALSE(ax.isTrusted(false));
  EXPECT_FALSE(ax.isTrusted(true));
  EXPECT_FALSE(ax.asksAtLaunch());
  const AXElement app = ax.applicationElement(1234);
  EXPECT_TRUE(app.isNull());
  const auto refused = [](const Error& e) {
    return axErrorOf(e) == AXError::APIDisabled && e.message.find("no session bus") != std::string::npos;
  };
  auto title = ax.attribute(app, "AXTitle");
  ASSERT_FALSE(title);
  EXPECT_TRUE(refused(title.error())) << title.error().message;
  auto names = ax.attributeNames(app);
  ASSERT_FALSE(names);
  EXPECT_TRUE(refused(names.error()));
  auto press = ax.performAction(app, "AXPress");
  ASSERT_FALSE(press);
  EXPECT_TRUE(refused(press.error()));
  auto watch = ax.observe(app, "AXFocusedUIElementChanged", [](const AXElement&, const std::string&) {});
  ASSERT_FALSE(watch);
  EXPECT_TRUE(refused(watch.error()));
  auto number = ax.windowNumber(app);
  ASSERT_FALSE(number);
  EXPECT_TRUE(refused(number.error()));
}

}  // namespace
}  // namespace gp
