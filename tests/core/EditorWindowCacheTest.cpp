// The editor-window cache: restoring titles from the user defaults, updating
// from scans, persisting.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ServiceFakes.h"
#include "app/core/desktop/EditorWindowCache.h"
#include "platform/foundation/MemoryDefaults.h"

namespace gp {
namespace {

using Titles = std::map<std::uint32_t, std::string>;

// Each stored value goes through loadPersisted and through the constructor, and both must give the
// same titles.
TEST(EditorWindowCacheTest, RestoresOnlyWellFormedEntries) {
  struct Case {
    const char* name;
    // A braced list of pairs that each start with text becomes a JSON object, so the case that is
    // not a map spells out json::array.
    nlohmann::json stored;
    Titles expected;
  };
  // A key must be a whole decimal number that fits 32 unsigned bits: 4294967295 is kept,
  // 4294967296 is one too many. A bad key costs only its own entry, a value of the wrong type the
  // whole map.
  const Case cases[] = {
      {"titles", {{"17", "a \u2014 proj"}, {"4294967295", "max"}}, {{17, "a \u2014 proj"}, {4294967295u, "max"}}},
      {"bad keys skipped",
       {{"", "empty"}, {"-1", "neg"}, {"4294967296", "big"}, {"12x", "junk"}, {" 5", "blank"}, {"8", "ok"}},
       {{8, "ok"}}},
      {"a value that is not text spoils the map", {{"1", "a"}, {"2", 3}}, {}},
      {"not a map", nlohmann::json::array({"1", "a"}), {}},
  };
  for (const Case& c : cases) {
    MemoryDefaults defaults;
    ASSERT_TRUE(defaults.setJson(EditorWindowCache::kDefaultsKey, c.stored).ok());
    EXPECT_EQ(EditorWindowCache::loadPersisted(defaults), c.expected) << c.name;
    EXPECT_EQ(EditorWindowCache(defaults).titles(), c.expected) << c.name;
  }
  MemoryDefaults empty;
  EXPECT_TRUE(EditorWindowCache(empty).titles().empty());
}

TEST(EditorWindowCacheTest, UpdateKeepsLiveWindowsStoresScansAndPersists) {
  MemoryDefaults defaults({{EditorWindowCache::kDefaultsKey, {{"1", "old one"}, {"2", "old two"}}}});
  EditorWindowCache cache(defaults);
  test::FakeAccessibility ax;
  AXElement e3 = ax.element(ax.addWindow(50, "three", 3));
  AXElement e1 = ax.element(ax.addWindow(50, "one", 1));

  // A restored title has no element and counts as VS Code.
  EXPECT_FALSE(cache.element(1));
  EXPECT_EQ(cache.editor(1), EditorApp::vscode);

  // The first list is what a scan read, the second the numbers of the windows still open. The two
  // records for window 3 differ only in title, so the title shows which one won.
  cache.update({{3, "first", e3, EditorApp::cursor}, {3, "three", e3, EditorApp::cursor},
                {1, "one", e1, EditorApp::windsurf}},
               {1, 3});
  EXPECT_EQ(cache.titles(), (Titles{{1, "one"}, {3, "three"}}));  // window 2 closed; later record wins
  EXPECT_EQ(cache.element(3), e3);
  EXPECT_EQ(cache.editor(3), EditorApp::cursor);
  // Only titles are stored, under the number as text; elements and editors last no longer than the
  // cache.
  EXPECT_EQ(defaults.getStringMap(EditorWindowCache::kDefaultsKey),
            (UserDefaults::StringMap{{"1", "one"}, {"3", "three"}}));

  // A skipped scan still drops closed windows; the rest keep their titles.
  cache.update({}, {3});
  EXPECT_EQ(cache.titles(), (Titles{{3, "three"}}));
  // Window 1 left the live set, so its editor falls back from windsurf to the default.
  EXPECT_FALSE(cache.element(1));
  EXPECT_EQ(cache.editor(1), EditorApp::vscode);
  EXPECT_EQ(defaults.getStringMap(EditorWindowCache::kDefaultsKey),
            (UserDefaults::StringMap{{"3", "three"}}));

  // Eviction drops the element alone; the title stays.
  cache.evictElement(3);
  EXPECT_FALSE(cache.element(3));
  EXPECT_EQ(cache.titles().at(3), "three");

  // The next run starts from what was persisted.
  EXPECT_EQ(EditorWindowCache(defaults).titles(), (Titles{{3, "three"}}));
}

}  // namespace
}  // namespace gp
