// The editor extension's two files as the ring reads them: the focus report
// and the terminal manifests.
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/focusring/FocusReport.h"
#include "app/focusring/TerminalManifests.h"
#include "platform/foundation/Files.h"
#include "tests/support/TempDir.h"

namespace gp {
namespace {

// The tests cover two readers of small files. The focus report is parsed from text first, then
// read from a file with an optional limit on its age. The terminal manifests are read from a
// folder in two forms: a map that joins shells by name across files, and one ordered list for each
// accepted file. Bad input gives an empty result or is left out, and the last test puts symbolic
// links in front of both readers.
TEST(FocusReportTest, TheFirstPieceNamesTheShell) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> report;
  };
  // The text is split at colons and the first piece left must be, as a whole, a positive number
  // that fits 32 signed bits: 2147483647 passes and one more does not. A leading plus is accepted,
  // a space or line break is not. Invalid bytes after the colon reject the report even though its
  // first piece would read well.
  const Case cases[] = {
      {"1234:7", 1234},
      {":1234:7", 1234},  // empty pieces are dropped
      {"::1234", 1234},
      {"1234", 1234},
      {"+1234:x", 1234},
      {"1234\n", std::nullopt},  // not trimmed: the piece is not a number
      {" 1234:7", std::nullopt},
      {"0:3", std::nullopt},
      {"-5:1", std::nullopt},
      {"2147483647:1", 2147483647},
      {"2147483648:1", std::nullopt},
      {"12a4:1", std::nullopt},
      {"", std::nullopt},
      {":::", std::nullopt},
      {"1234:\xff", std::nullopt},  // not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseFocusReport(c.text), c.report);
  }
}

TEST(FocusReportTest, AFreshReportIsOneWrittenAtMostThreeSecondsBeforeTheArming) {
  test::TempDir dir;
  const std::string path = dir.write("active-terminal", "4242:1");
  const double armedAt = 1'700'000'000.0;
  struct Case {
    double modifiedBeforeArming;
    bool fresh;
  };
  // Seconds before the arming, so -5 is a report written five seconds after it, which is fresh.
  // Exactly 3.0 still counts: the limit is inclusive.
  const Case cases[] = {{2.9, true}, {3.0, true}, {3.1, false}, {-5, true}, {600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modifiedBeforeArming);
    ASSERT_TRUE(files::setModificationTime(path, armedAt - c.modifiedBeforeArming).ok());
    // The second argument is the earliest modification time accepted, not an age. For 3.1 the file
    // is a tenth of a second older than that, and its readable content no longer matters.
    EXPECT_EQ(readFocusReport(path, armedAt - 3.0), c.fresh ? std::optional(4242) : std::nullopt);
    EXPECT_EQ(readFocusReport(path), 4242) << "any age counts without a limit";
  }
  EXPECT_EQ(readFocusReport(dir / "missing"), std::nullopt);
  EXPECT_EQ(readFocusReport(dir.path()), std::nullopt) << "a folder is no report";
}

TEST(TerminalManifestTest, ManifestsMapNamesToShells) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;
    TerminalManifest manifest;
  };
  // A bad field costs only its own entry, but an element that is not an object costs the whole
  // file, including the good entry before it. Pids are cut to their integer part, 501.9 to 501,
  // and 4294967296 does not fit 32 bits. Repeated pids are kept: 9 from one file and 9 and 10 from
  // the other give 9, 9, 10, so a caller can tell that a name has more than one listing.
  const Case cases[] = {
      {"a decorated name joins the plain one",
       {{"terminals-1.json", R"([{"pid": 501, "name": "✳ claude"}, {"pid": 502, "name": "claude"}])"}},
       {{"claude", {501, 502}}}},
      {"names starting with CJK keep their first character; blanks go",
       {{"terminals-1.json",
         R"([{"pid": 1, "name": "终端"}, {"pid": 2, "name": "（构建）"}, {"pid": 3, "name": "  x"}])"}},
       {{"终端", {1}}, {"（构建）", {2}}, {"x", {3}}}},
      {"the integer part of a pid counts; a pid in text or out of range does not",
       {{"terminals-1.json",
         R"([{"pid": 501.9, "name": "a"}, {"pid": "502", "name": "b"}, {"pid": 4294967296, "name": "c"}, {"name": "d"}, {"pid": 7}, {"pid": 8, "name": 9}])"}},
       {{"a", {501}}}},
      {"a file with anything but objects is skipped whole",
       {{"terminals-1.json", R"([{"pid": 1, "name": "a"}, 2])"},
        {"terminals-2.json", R"([{"pid": 3, "name": "b"}])"}},
       {{"b", {3}}}},
      {"broken files and other names are skipped",
       {{"terminals-1.json", "[{"},
        {"terminals-2.json", R"({"pid": 1, "name": "a"})"},
        {"terminals-3.txt", R"([{"pid": 1, "name": "a"}])"},
        {"other-4.json", R"([{"pid": 1, "name": "a"}])"},
        {"terminals-5.json", R"([{"pid": 5, "name": "e"}])"}},
       {{"e", {5}}}},
      {"a terminal listed in two windows' files has two owners",
       {{"terminals-a.json", R"([{"pid": 9, "name": "zsh"}])"},
        {"terminals-b.json", R"([{"pid": 9, "name": "zsh"}, {"pid": 10, "name": "zsh"}])"}},
       {{"zsh", {9, 9, 10}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, since the loader reads every matching file it finds and would
    // pick up those of the case before.
    test::TempDir dir;
    for (const auto& [name, content] : c.files) dir.write(name, content);
    EXPECT_EQ(loadTerminalManifests(dir.path()), c.manifest);
  }
  EXPECT_TRUE(loadTerminalManifests("/nonexistent/folder").empty());
}

// Each window's list keeps every terminal in its place, one without a shell
// or a name too, so that where a terminal stands can be read from it.
TEST(TerminalManifestTest, EachFileIsAWindowsListInOrder) {
  test::TempDir dir;
  dir.write("terminals-7.json",
            R"([{"pid": 501, "name": "✳ claude"}, {"pid": null, "name": "task"}, {"pid": "502", "name": "b"},
                {"name": 3}, {"pid": 503.5, "name": "claude"}])");
  dir.write("terminals-8.json", R"([{"pid": 601, "name": "zsh"}, 4])");
  dir.write("terminals-9.json", "[]");
  using T = ListedTerminal;
  // Only two lists come back for three files. File 7 keeps all five places, with 503.5 cut to 503
  // and the text pid and numeric name left blank. File 8 holds a bare 4 and gives no list at all,
  // while the empty array in file 9 gives an empty one.
  EXPECT_EQ(loadTerminalLists(dir.path()),
            (std::vector<TerminalList>{
                {T{501, "claude"}, T{std::nullopt, "task"}, T{std::nullopt, "b"}, T{std::nullopt, ""}, T{503, "claude"}},
                {}}));
  EXPECT_EQ(loadTerminalManifests(dir.path()), (TerminalManifest{{"claude", {501, 503}}}))
      << "joined by name, the entries without a shell or a name stay out";
  EXPECT_TRUE(loadTerminalLists("/nonexistent/folder").empty());
}

// Both files live in the data folder: a link planted in place of either is
// not followed, even to a file that would read well.
TEST(ExtensionFilesTest, PlantedLinksAreNotFollowed) {
  test::TempDir dir;
  ASSERT_TRUE(files::makeDirs(dir / "elsewhere").ok());
  ASSERT_TRUE(files::makeDirs(dir / "data").ok());
  const std::string report = dir.write("elsewhere/report", "4242:1");
  const std::string manifest = dir.write("elsewhere/manifest", R"([{"pid": 7, "name": "zsh"}])");
  // Asserted, because a link that was never made would give the same empty result as one that was
  // refused.
  ASSERT_EQ(::symlink(report.c_str(), (dir / "data/active-terminal").c_str()), 0);
  ASSERT_EQ(::symlink(manifest.c_str(), (dir / "data/terminals-1.json").c_str()), 0);
  // An ordinary file beside the link must still be read: the link is passed over alone and does
  // not spoil the folder.
  dir.write("data/terminals-2.json", R"([{"pid": 8, "name": "bash"}])");

  EXPECT_EQ(readFocusReport(dir / "data/active-terminal"), std::nullopt);
  // A limit of 0.0 lets in a file of practically any age, so the refusal comes from the link and
  // not from the report being old.
  EXPECT_EQ(readFocusReport(dir / "data/active-terminal", 0.0), std::nullopt);
  EXPECT_EQ(loadTerminalManifests(dir / "data"), (TerminalManifest{{"bash", {8}}}));
}

}  // namespace
}  // namespace gp
