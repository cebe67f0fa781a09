/*
 * Runs one set of tests against both the in-memory and the JSON file store through the
 * UserDefaults interface, then tests on its own what only the file store does. The shared tests
 * get their store from the fixture as a bool parameter, so each of them holds for both kinds or
 * fails under the name of one. The file tests work in a temporary folder with a clock they set,
 * which lets them compare exact bytes and exact names of files put aside. They follow a value from
 * a set, through memory, to the file and back into a second store, and also cover bad files,
 * failed writes and threads.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/JsonFileDefaults.h"
#include "platform/foundation/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

using nlohmann::json;
using test::TempDir;
using StringList = UserDefaults::StringList;
using StringMap = UserDefaults::StringMap;
using StringListMap = UserDefaults::StringListMap;

// The same behaviour is required of both stores.
class DefaultsContractTest : public ::testing::TestWithParam<bool /* file-backed */> {
 protected:
  void SetUp() override {
    if (GetParam()) {
      store = std::make_unique<JsonFileDefaults>("app", dir.path());
    } else {
      store = std::make_unique<MemoryDefaults>();
    }
  }
  // Declared before the store, so it is destroyed after it: the file-backed store goes while its
  // folder object still exists.
  TempDir dir;
  std::unique_ptr<UserDefaults> store;
};

TEST_P(DefaultsContractTest, TypedValuesRoundTrip) {
  UserDefaults& d = *store;
  ASSERT_TRUE(d.set("flag", true));
  ASSERT_TRUE(d.set("count", std::int64_t{-7}));
  // 2^63-1 has no exact double; a store that passed integers through double would give back 2^63,
  // or nothing, and fail the comparison below.
  ASSERT_TRUE(d.set("big", std::numeric_limits<std::int64_t>::max()));
  ASSERT_TRUE(d.set("ratio", 0.25));
  ASSERT_TRUE(d.set("name", "Glimmer/pod"));
  ASSERT_TRUE(d.set("view", std::string_view("中文")));
  ASSERT_TRUE(d.set("order", StringList{"b", "a"}));
  ASSERT_TRUE(d.set("titles", StringMap{{"12", "main.cpp — x"}}));
  // "/q" holds an empty list, which must come back as an empty list and not as a missing entry.
  ASSERT_TRUE(d.set("children", StringListMap{{"/p", {"t1", "t2"}}, {"/q", {}}}));
  // nlohmann reads a braced list as an object only when each element is a pair that starts with a
  // string. So the outer list is an object, while {1, "two"} is an array.
  ASSERT_TRUE(d.setJson("frame", json{{"x", 1.5}, {"nested", {1, "two"}}}));

  EXPECT_EQ(d.getBool("flag"), true);
  EXPECT_EQ(d.getInt("count"), -7);
  EXPECT_EQ(d.getInt("big"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(d.getDouble("ratio"), 0.25);
  EXPECT_EQ(d.getString("name"), "Glimmer/pod");
  EXPECT_EQ(d.getString("view"), "中文");
  EXPECT_EQ(d.getStringList("order"), (StringList{"b", "a"}));
  EXPECT_EQ(d.getStringMap("titles"), (StringMap{{"12", "main.cpp — x"}}));
  EXPECT_EQ(d.getStringListMap("children"), (StringListMap{{"/p", {"t1", "t2"}}, {"/q", {}}}));
  EXPECT_EQ(d.getJson("frame"), (json{{"x", 1.5}, {"nested", {1, "two"}}}));
  // The keys were set in another order, so this also requires keys() to return them sorted.
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"big", "children", "count", "flag", "frame", "name", "order",
                                                "ratio", "titles", "view"}));

  // Integers and doubles stay apart.
  EXPECT_TRUE(d.getJson("count")->is_number_integer());
  // 3.0 is a whole number, yet it must be kept as a float: the type follows the argument, not the
  // value.
  ASSERT_TRUE(d.set("count", 3.0));
  EXPECT_TRUE(d.getJson("count")->is_number_float());

  EXPECT_TRUE(d.has("flag"));
  ASSERT_TRUE(d.remove("flag"));
  EXPECT_FALSE(d.has("flag"));
  EXPECT_EQ(d.getBool("flag"), std::nullopt);
  EXPECT_TRUE(d.remove("flag"));  // removing a missing key is fine
  ASSERT_TRUE(d.setJson("name", nullptr));  // null removes
  EXPECT_FALSE(d.has("name"));
}

TEST_P(DefaultsContractTest, NumbersAndBooleansCoerceEverythingElseIsAbsent) {
  struct Case {
    json stored;
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInt;
    std::optional<double> asDouble;
    std::optional<std::string> asString;
  };
  const auto none = std::nullopt;
  // The integer range is half open: -2^63 is exactly the smallest int64 and is accepted, while
  // 2^63 is one past the largest and gives no integer. The largest uint64 also has no int64 form,
  // and as a double it rounds to 2^64. As a bool, a number is false only when it is zero, so 2.9
  // is true although it truncates to 2. Strings are not parsed, so "1" is neither a number nor a
  // bool.
  const Case cases[] = {
      {true, true, 1, 1.0, none},
      {false, false, 0, 0.0, none},
      {0, false, 0, 0.0, none},
      {1, true, 1, 1.0, none},
      {-3, true, -3, -3.0, none},
      {2.9, true, 2, 2.9, none},      // truncated toward zero
      {-2.9, true, -2, -2.9, none},
      {0.0, false, 0, 0.0, none},
      {1e300, true, none, 1e300, none},  // finite but out of range
      {-0x1p63, true, std::numeric_limits<std::int64_t>::min(), -0x1p63, none},
      {0x1p63, true, none, 0x1p63, none},
      {std::numeric_limits<std::uint64_t>::max(), true, none, 18446744073709551615.0, none},
      {"1", none, none, none, "1"},
      {"true", none, none, none, "true"},
      {json::array({1}), none, none, none, none},
      {json::object(), none, none, none, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    ASSERT_TRUE(store->setJson("k", c.stored));
    EXPECT_EQ(store->getBool("k"), c.asBool);
    EXPECT_EQ(store->getInt("k"), c.asInt);
    EXPECT_EQ(store->getDouble("k"), c.asDouble);
    EXPECT_EQ(store->getString("k"), c.asString);
    // Holds for every row: the one array in the table contains a number, so it is no list of
    // strings either.
    EXPECT_EQ(store->getStringList("k"), std::nullopt);
  }
}

TEST_P(DefaultsContractTest, CollectionsMustHaveTheExactShape) {
  struct Case {
    json stored;
    bool isList, isMap, isListMap;
  };
  // An empty object passes as both kinds of map because it has no element to contradict either
  // shape. As soon as there are elements, all of them must fit: {"a": "x", "b": 2} is not cut down
  // to its good half.
  const Case cases[] = {
      {json::array(), true, false, false},
      {json::array({"a", "b"}), true, false, false},
      {json::array({"a", 1}), false, false, false},  // one bad element spoils the list
      {json::object(), false, true, true},
      {json{{"a", "x"}}, false, true, false},
      {json{{"a", "x"}, {"b", 2}}, false, false, false},
      {json{{"a", {"x"}}, {"b", json::array()}}, false, false, true},
      {json{{"a", {"x"}}, {"b", {"y", nullptr}}}, false, false, false},
      {json{{"a", {"x"}}, {"b", "y"}}, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    ASSERT_TRUE(store->setJson("k", c.stored));
    EXPECT_EQ(store->getStringList("k").has_value(), c.isList);
    EXPECT_EQ(store->getStringMap("k").has_value(), c.isMap);
    EXPECT_EQ(store->getStringListMap("k").has_value(), c.isListMap);
    EXPECT_EQ(store->getJson("k"), c.stored);  // the raw value is always there
  }
}

TEST_P(DefaultsContractTest, SetOverloadsPickTheRightType) {
  UserDefaults& d = *store;
  ASSERT_TRUE(d.set("int", 5));
  ASSERT_TRUE(d.set("unsigned", 7u));
  ASSERT_TRUE(d.set("longlong", 9LL));
  ASSERT_TRUE(d.set("float", 0.5f));
  // A literal decays to a pointer, and C++ prefers the built-in conversion from pointer to bool
  // over constructing a string class. Without an overload that takes the pointer directly, this
  // would store true.
  ASSERT_TRUE(d.set("literal", "text"));
  ASSERT_TRUE(d.set("string", std::string("s")));
  EXPECT_TRUE(d.getJson("int")->is_number_integer());
  // nlohmann's is_number_integer() is true for its signed and its unsigned kind, so this does not
  // tell which of the two is stored.
  EXPECT_TRUE(d.getJson("unsigned")->is_number_integer());
  EXPECT_TRUE(d.getJson("longlong")->is_number_integer());
  EXPECT_TRUE(d.getJson("float")->is_number_float());
  EXPECT_TRUE(d.getJson("literal")->is_string());  // not converted to bool
  EXPECT_EQ(d.getString("string"), "s");

  // The typed setter refuses what getInt() could not return, although setJson() accepts the same
  // number. A refused set must leave no key behind.
  auto tooBig = d.set("u64", std::numeric_limits<std::uint64_t>::max());
  ASSERT_FALSE(tooBig);
  EXPECT_EQ(tooBig.error().code, EINVAL);
  EXPECT_FALSE(d.has("u64"));
  // JSON has no way to write NaN or infinity, so these are refused before they reach the store.
  for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    EXPECT_FALSE(d.set("nan", bad));
    EXPECT_FALSE(d.has("nan"));
  }
}

TEST_P(DefaultsContractTest, ObserversSeeRealChangesOnly) {
  std::vector<std::string> all;
  std::vector<std::string> justTheme;
  // An empty key subscribes to changes of every key.
  auto allId = store->addObserver("", [&](const std::string& key) { all.push_back(key); });
  store->addObserver("theme", [&](const std::string& key) { justTheme.push_back(key); });

  ASSERT_TRUE(store->set("theme", "dark").ok());
  ASSERT_TRUE(store->set("theme", "dark").ok());   // unchanged: no call
  ASSERT_TRUE(store->set("size", 1).ok());
  ASSERT_TRUE(store->set("size", 1.0).ok());       // same number, other type: a change
  ASSERT_TRUE(store->remove("size").ok());
  ASSERT_TRUE(store->remove("size").ok());         // already gone: no call
  ASSERT_TRUE(store->setJson("theme", nullptr).ok());
  // The calls come from dark, 1, 1.0, the first remove of size, and the null for theme. The
  // vectors are read with no wait, so observers must have been called by the time a set or remove
  // returns.
  EXPECT_EQ(all, (std::vector<std::string>{"theme", "size", "size", "size", "theme"}));
  EXPECT_EQ(justTheme, (std::vector<std::string>{"theme", "theme"}));

  store->removeObserver(allId);
  ASSERT_TRUE(store->set("theme", "light").ok());
  EXPECT_EQ(all.size(), 5u);
  EXPECT_EQ(justTheme.size(), 3u);

  // An observer may read the store and remove itself while being called.
  UserDefaults::ObserverId self = 0;
  std::optional<std::string> seen;
  // The lambda captures self by reference because the id is known only once addObserver() returns.
  // The second set below shows that the removal worked: a call for it would change seen from
  // "auto" to "other".
  self = store->addObserver("theme", [&](const std::string& key) {
    seen = store->getString(key);
    store->removeObserver(self);
  });
  ASSERT_TRUE(store->set("theme", "auto").ok());
  ASSERT_TRUE(store->set("theme", "other").ok());
  EXPECT_EQ(seen, "auto");

  // One removed by another during the same delivery is not called (its owner may be gone).
  int laterCalls = 0;
  UserDefaults::ObserverId later = 0;
  // The remover is added first and has to be called first. If delivery ran in another order, or
  // over a copy of the list without checking for removals, laterCalls would be 1.
  store->addObserver("mode", [&](const std::string&) { store->removeObserver(later); });
  later = store->addObserver("mode", [&](const std::string&) { ++laterCalls; });
  ASSERT_TRUE(store->set("mode", "x").ok());
  EXPECT_EQ(laterCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, DefaultsContractTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "JsonFile" : "Memory"; });

// ---- the file-backed store ----

class JsonFileDefaultsTest : public ::testing::Test {
 protected:
  std::string filePath(const std::string& domain = "app") const { return dir.file(domain + ".json"); }
  // The clock reads the fixture's now at each call, so a test knows the time stamp in advance. It
  // holds a pointer to the fixture, so the store must not outlive the test.
  std::unique_ptr<JsonFileDefaults> open(const std::string& domain = "app") const {
    return std::make_unique<JsonFileDefaults>(domain, dir.path(), [this] { return now; });
  }
  TempDir dir;
  double now = 1700000000.0;  // 2023-11-14 22:13:20 UTC
};

TEST_F(JsonFileDefaultsTest, EveryChangeIsWrittenThroughAsSortedJson) {
  auto d = open();
  EXPECT_EQ(d->path(), filePath());
  EXPECT_FALSE(files::exists(filePath()));  // nothing written until something changes
  ASSERT_TRUE(d->set("zeta", "a/b").ok());
  // The comparison is byte for byte: two-space indent, a newline at the end, and a slash written
  // as \/ (the doubled backslash is C++ escaping).
  EXPECT_EQ(dir.read("app.json"), "{\n  \"zeta\": \"a\\/b\"\n}\n");
  ASSERT_TRUE(d->set("alpha", StringList{"x"}).ok());
  ASSERT_TRUE(d->set("mid", 2.0).ok());
  EXPECT_EQ(dir.read("app.json"), "{\n  \"alpha\": [\n    \"x\"\n  ],\n  \"mid\": 2.0,\n  \"zeta\": \"a\\/b\"\n}\n");
  ASSERT_TRUE(d->remove("zeta").ok());
  ASSERT_TRUE(d->remove("alpha").ok());
  EXPECT_EQ(dir.read("app.json"), "{\n  \"mid\": 2.0\n}\n");
  // Writing must leave nothing else in the folder, such as a temporary file.
  EXPECT_EQ(files::listDir(dir.path()).valueOr({}), std::vector<std::string>{"app.json"});
}

TEST_F(JsonFileDefaultsTest, ValuesSurviveARestartWithTheirTypes) {
  {
    auto d = open();
    ASSERT_TRUE(d->set("int", 1000).ok());
    ASSERT_TRUE(d->set("double", 1000.0).ok());
    ASSERT_TRUE(d->set("map", StringListMap{{"/p", {"a"}}}).ok());
    ASSERT_TRUE(d->setJson("raw", json{{"deep", {{"list", {1, nullptr, {{"k", "v"}}}}}}}).ok());
  }
  // The first store is already destroyed, so everything read here comes from the file. 1000.0
  // stays a float only if it was written with its fraction.
  auto again = open();
  EXPECT_FALSE(again->loadProblem());
  EXPECT_TRUE(again->getJson("int")->is_number_integer());
  EXPECT_TRUE(again->getJson("double")->is_number_float());
  EXPECT_EQ(again->getInt("double"), 1000);
  EXPECT_EQ(again->getStringListMap("map"), (StringListMap{{"/p", {"a"}}}));
  // A null inside a value is kept; only a null as the whole value of a key means removal.
  EXPECT_EQ(again->getJson("raw"), (json{{"deep", {{"list", {1, nullptr, {{"k", "v"}}}}}}}));
}

TEST_F(JsonFileDefaultsTest, AFileWrittenByHandLoadsAndKeepsWhatItDoesNotKnow) {
  dir.write("app.json", R"({"known": true, "gone": null, "other": {"x": [1, 2]}, "n": 18446744073709551615})");
  auto d = open();
  EXPECT_FALSE(d->loadProblem());
  EXPECT_EQ(d->getBool("known"), true);
  EXPECT_FALSE(d->has("gone"));  // a stored null is no value
  EXPECT_EQ(d->getInt("n"), std::nullopt);
  // One change rewrites the whole file, so entries no getter can return must still be carried
  // along. The large n must not pass through a double, which would turn ...615 into ...616.
  ASSERT_TRUE(d->set("added", 1).ok());
  auto back = json::parse(dir.read("app.json"));
  EXPECT_EQ(back["other"], (json{{"x", {1, 2}}}));
  EXPECT_EQ(back["n"], std::numeric_limits<std::uint64_t>::max());
}

TEST_F(JsonFileDefaultsTest, ACorruptFileIsKeptAsideNeverOverwritten) {
  struct Case {
    std::string content;
    const char* why;
  };
  const Case cases[] = {
      {"{\"truncated\": ", "invalid JSON"},
      {"[1, 2]", "not a JSON object"},
      {"\"text\"", "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    TempDir fresh;
    fresh.write("app.json", c.content);
    // The fraction is dropped, not rounded: .75 past 22:13:20 still gives 221320 in the name.
    JsonFileDefaults d("app", fresh.path(), [] { return 1700000000.75; });
    std::string aside = fresh.file("app.json.corrupt-20231114T221320Z");
    EXPECT_EQ(fresh.read("app.json.corrupt-20231114T221320Z"), c.content);
    ASSERT_TRUE(d.loadProblem());
    EXPECT_NE(d.loadProblem()->find(aside), std::string::npos) << *d.loadProblem();
    EXPECT_NE(d.loadProblem()->find(c.why), std::string::npos) << *d.loadProblem();
    EXPECT_TRUE(d.keys().empty());
    // With the bad file moved away, the name is free again and the store starts empty and
    // writable.
    ASSERT_TRUE(d.set("fresh", true));
    EXPECT_EQ(fresh.read("app.json"), "{\n  \"fresh\": true\n}\n");
    EXPECT_EQ(fresh.read("app.json.corrupt-20231114T221320Z"), c.content);
  }
}

TEST_F(JsonFileDefaultsTest, TwoCorruptFilesInOneSecondAreBothKept) {
  dir.write("app.json", "first bad");
  // The returned store is destroyed at once; opening alone moves the bad file aside. The clock
  // stands still, so the second open meets a name already taken and adds -2.
  open();
  dir.write("app.json", "second bad");
  open();
  EXPECT_EQ(dir.read("app.json.corrupt-20231114T221320Z"), "first bad");
  EXPECT_EQ(dir.read("app.json.corrupt-20231114T221320Z-2"), "second bad");
}

TEST_F(JsonFileDefaultsTest, AnEmptyFileIsAnEmptyStore) {
  dir.write("app.json", "");
  auto d = open();
  // Empty text is not valid JSON, so this case must be told apart from a corrupt file: no problem
  // is reported and no copy is put aside.
  EXPECT_FALSE(d->loadProblem());
  EXPECT_EQ(files::listDir(dir.path()).valueOr({}), std::vector<std::string>{"app.json"});
}

TEST_F(JsonFileDefaultsTest, AnUnreadableFileIsNeverReplaced) {
  // A folder where the file should be stands for any file we cannot read.
  ASSERT_TRUE(files::makeDirs(filePath() + "/inside"));
  auto d = open();
  ASSERT_TRUE(d->loadProblem());
  auto r = d->set("k", 1);
  ASSERT_FALSE(r);
  EXPECT_NE(r.error().message.find(filePath()), std::string::npos);
  EXPECT_EQ(d->getInt("k"), 1);  // still in effect for this run
  // A retry must fail as well. Success here would mean that the store had replaced something it
  // never managed to read.
  EXPECT_FALSE(d->flush());
  EXPECT_TRUE(files::exists(filePath() + "/inside"));
}

TEST_F(JsonFileDefaultsTest, AFailedWriteKeepsTheValueAndFlushRetries) {
  std::string folder = dir.file("cfg");
  JsonFileDefaults d("app", folder);
  ASSERT_TRUE(d.set("a", 1));
  // Put a file where the folder was: writes fail.
  ASSERT_TRUE(files::removeTree(folder));
  dir.write("cfg", "blocker");
  // The path now runs through a regular file, which the system reports as ENOTDIR. The error
  // concerns only the disk: memory already holds the new value.
  auto failed = d.set("b", 2);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code, ENOTDIR);
  EXPECT_EQ(d.getInt("b"), 2);

  ASSERT_TRUE(files::remove(folder));
  // The flush has to create the folder again and write the whole store, not just the value that
  // failed: a was lost with the old folder.
  ASSERT_TRUE(d.flush());
  EXPECT_EQ(json::parse(dir.read("cfg/app.json")), (json{{"a", 1}, {"b", 2}}));
}

TEST_F(JsonFileDefaultsTest, ConcurrentReadersAndWritersAgreeWithTheFile) {
  auto d = open();
  constexpr int kWriters = 4;
  constexpr int kWrites = 50;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([&, w] {
      // Each writer owns one key and counts up from 0 to 49, so the final value of every key is
      // known however the threads interleave.
      for (int i = 0; i < kWrites; ++i) EXPECT_TRUE(d->set("w" + std::to_string(w), i).ok());
    });
  }
  std::atomic<bool> sawTorn{false};
  for (int r = 0; r < 2; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        for (int w = 0; w < kWriters; ++w) {
          auto v = d->getInt("w" + std::to_string(w));
          // A missing value is fine, since a reader may come before the first write; anything
          // outside 0 to 49 was never written.
          if (v && (*v < 0 || *v >= kWrites)) sawTorn = true;
        }
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_FALSE(sawTorn);
  // The last write on disk is the last one in memory.
  auto onDisk = json::parse(dir.read("app.json"));
  // This fails if changes can reach the file in another order than memory: an older snapshot
  // written last would lack some writer's 49.
  for (int w = 0; w < kWriters; ++w) {
    EXPECT_EQ(d->getInt("w" + std::to_string(w)), kWrites - 1);
    EXPECT_EQ(onDisk["w" + std::to_string(w)], kWrites - 1);
  }
}

TEST(JsonFileDefaultsPlaceTest, DirectoryFollowsTheConfigVariable) {
  struct Case {
    const char* xdg;
    const char* want;
  };
  // Only an absolute path counts. An unset, empty or relative one falls back to .config under the
  // home folder, and a trailing slash must not be doubled.
  const Case cases[] = {
      {"/x/cfg", "/x/cfg/glimmerpod"},
      {"/x/cfg/", "/x/cfg/glimmerpod"},
      {nullptr, "/home/u/.config/glimmerpod"},
      {"", "/home/u/.config/glimmerpod"},
      {"relative/cfg", "/home/u/.config/glimmerpod"},  // not absolute: ignored
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonFileDefaults::defaultDirectory(c.xdg, "/home/u"), c.want) << (c.xdg ? c.xdg : "(unset)");
  }
  TempDir dir;
  // The domain becomes a single file name inside the folder: slashes turn into underscores, and
  // "..", which has none to replace, gets a fixed name instead.
  EXPECT_EQ(JsonFileDefaults("a/../b", dir.path()).path(), dir.file("a_.._b.json"));
  EXPECT_EQ(JsonFileDefaults("..", dir.path()).path(), dir.file("defaults.json"));
}

}  // namespace
}  // namespace gp
