// Splitting editor window titles into the parts matched against folders.
#include <gtest/gtest.h>

#include "app/core/model/TitleSegments.h"

namespace gp {
namespace {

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

}  // namespace
}  // namespace gp
