// Splitting editor window titles into the parts matched against folders.
#include <gtest/gtest.h>

#include "app/core/model/TitleSegments.h"

namespace gp {
namespace {

// Every piece loses its outer blanks and tabs, empty pieces are dropped, and the trimmed whole
// title goes last. So "x || y" gives "x", "y" and the whole: the empty piece between the bars is
// gone. A title that does not split appears twice, as its only piece and as the whole. An empty
// title gives nothing at all.
TEST(TitleSegmentsTest, SplitsAtDashesAndBarsAndEndsWithTheWholeTitle) {
  struct Case {
    std::string title;
    std::vector<std::string> segments;
  };
  const Case cases[] = {
      {"main.cpp \u2014 glimmerpod \u2014 Visual Studio Code",
       {"main.cpp", "glimmerpod", "Visual Studio Code",
        "main.cpp \u2014 glimmerpod \u2014 Visual Studio Code"}},
      {"a\u2013b|c", {"a", "b", "c", "a\u2013b|c"}},
      {"\t spaced \t", {"spaced", "spaced"}},
      {"x || y", {"x", "y", "x || y"}},
      {"plain - hyphen", {"plain - hyphen", "plain - hyphen"}},  // a hyphen does not split
      {"line\nend | z", {"line\nend", "z", "line\nend | z"}},     // only blanks and tabs trimmed
      {"", {}},
      {" \u2014 ", {"\u2014"}},
      {"caf\u00e9 \u2014 \u9879\u76ee", {"caf\u00e9", "\u9879\u76ee", "caf\u00e9 \u2014 \u9879\u76ee"}},
  };
  for (const Case& c : cases) EXPECT_EQ(titleSegments(c.title), c.segments) << c.title;
}

// A spaced hyphen splits only when a known editor's name ends the title after " - "; the Gedit
// title therefore stays in one piece. The name has to be taken off the end before the rest is
// split, because "Code - OSS" holds the separator itself and must come out as one segment.
TEST(TitleSegmentsTest, LinuxTitlesEndingInAKnownEditorSplitAtSpacedHyphens) {
  struct Case {
    std::string title;
    std::vector<std::string> segments;
  };
  const Case cases[] = {
      {"main.cpp - glimmerpod - Visual Studio Code",
       {"main.cpp", "glimmerpod", "Visual Studio Code", "main.cpp - glimmerpod - Visual Studio Code"}},
      {"a.c - api - Code - OSS", {"a.c", "api", "Code - OSS", "a.c - api - Code - OSS"}},
      {"api-gateway - Cursor", {"api-gateway", "Cursor", "api-gateway - Cursor"}},  // a bare hyphen stays
      {" x | y - Windsurf ", {"x", "y", "Windsurf", "x | y - Windsurf"}},
      {"notes - api - Gedit", {"notes - api - Gedit", "notes - api - Gedit"}},  // unknown program
      {"Visual Studio Code", {"Visual Studio Code", "Visual Studio Code"}},     // no " - " before the name
      {"- VSCodium", {"- VSCodium", "- VSCodium"}},
  };
  for (const Case& c : cases) EXPECT_EQ(titleSegments(c.title), c.segments) << c.title;
}

TEST(TitleSegmentsTest, AWholeNameStandsBetweenNonNameCharacters) {
  const struct {
    const char* title;
    const char* name;
    bool found;
  } cases[] = {
      {"api", "api", true},           {"x - api - Cursor", "api", true}, {"api (Workspace)", "api", true},
      {"[api]", "api", true},         {"~/api/src", "api", true},        {"api-gateway", "api", false},
      {"my-api", "api", false},       {"api_v2", "api", false},          {"api.v2", "api", false},
      {"apiary api", "api", true},    {"caf\u00e9api", "api", false},    {"", "api", false},
      {"api", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(containsAsWholeName(c.title, c.name), c.found) << c.title << " / " << c.name;
}

}  // namespace
}  // namespace gp
