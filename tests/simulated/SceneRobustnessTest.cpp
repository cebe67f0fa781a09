// Scenes come from files a person or another program writes: any damage gives
// a clear error or a desktop, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "DesktopTestSupport.h"
#include "platform/foundation/Files.h"
#include "platform/simulated/SceneLoader.h"
#include "tests/support/ByteMutator.h"
#include "tests/support/TempDir.h"

namespace gp::sim {
namespace {

// Reports a failed read with ADD_FAILURE because ASSERT macros need a function returning void. The
// caller still gets "{}", so it can go on while the test is already marked as failed.
std::string sampleScene() {
  auto text = files::readFile(std::string(GP_SOURCE_DIR) + "/tests/simulated/scenes/two-displays.json", 1u << 20);
  if (!text) ADD_FAILURE() << "missing sample scene";
  return text ? *text : std::string("{}");
}

TEST(SceneRobustness, DamagedScenesLoadOrNameAProblem) {
  // 500 damaged scenes; those that parse are built into a desktop.
  const std::string sample = sampleScene();
  // The undamaged sample has to parse, or rejections in the loop would say nothing about the
  // damage.
  ASSERT_TRUE(parseScene(sample));
  test::ByteMutator m(1440);
  int built = 0;
  for (int i = 0; i < 500; ++i) {
    // Every round damages the original sample, so damage does not pile up from case to case.
    const std::string text = m.mutateJson(sample);
    SCOPED_TRACE("case " + std::to_string(i) + ": " + text.substr(0, 300));
    auto scene = parseScene(text);
    if (!scene) {
      EXPECT_FALSE(scene.error().message.empty());
      continue;
    }
    auto desktop = buildDesktop(*scene);
    if (desktop) {
      ++built;
    } else {
      EXPECT_FALSE(desktop.error().message.empty());
    }
  }
  // Without this the test would also pass if every damaged scene were refused and no desktop was
  // ever built.
  EXPECT_GT(built, 0);
}

TEST(SceneRobustness, HostileScenes) {
  // The brackets balance, so depth is what this text puts to the test, not a missing closer.
  const std::string deep = std::string(20000, '[') + std::string(20000, ']');
  const char* cases[] = {
      "",
      "[]",
      "{\"pointer\": [1e400, 0]}",
      "{\"idleSeconds\": 99999999999999999999}",
      "{\"idleSeconds\": -1e400}",
      "{\"displays\": [{\"id\": 99999999999999999999, \"frame\": [0, 0, 100, 100]}]}",
      "{\"displays\": [{\"id\": 1, \"frame\": [0, 0, 1e308, 1e308], \"scale\": 1e-320}]}",
      "{\"applications\": [{\"pid\": 9223372036854775807, \"windows\": [{\"number\": 9223372036854775807}]}]}",
      "{\"applications\": [{\"windows\": [{\"bounds\": [0, 0, -5, -5], \"alpha\": 1e400}]}]}",
      "{\"trusted\": true, \"trusted\": \"yes\"}",
      "{\"takenHotKeys\": [{\"keyCode\": -1, \"modifiers\": 4294967296}]}",
  };
  for (const char* text : cases) {
    auto scene = parseScene(text);
    // Either outcome is accepted for these cases; the test only needs both calls to return.
    if (scene) (void)buildDesktop(*scene);
  }
  std::string elements = "{\"applications\": [{\"elements\": [";
  // Each round opens an object and an array, so 3000 rounds give 6000 levels inside the 4 outer
  // ones.
  for (int i = 0; i < 3000; ++i) elements += "{\"children\": [";
  for (int i = 0; i < 3000; ++i) elements += "]}";
  elements += "]}]}";
  auto nested = parseScene(elements);
  if (nested) (void)buildDesktop(*nested);
  EXPECT_FALSE(parseScene(deep));
  // The explicit length of 18 keeps the zero byte and what follows it; without it the string would
  // end after "tr".
  EXPECT_FALSE(parseScene(std::string("{\"trusted\": tr\0ue}", 18)));

  test::TempDir dir;
  EXPECT_FALSE(readSceneFile(dir.path()));  // a folder
  EXPECT_FALSE(loadDesktop(dir.file("missing.json")));
}

}  // namespace
}  // namespace gp::sim
