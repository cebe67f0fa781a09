// Window titles as their properties hold them become text fit to keep and
// log: decoded by the property's type, no control character left, bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Text.h"
#include "platform/x11/xcb/WindowTitleText.h"

namespace gp::x11 {
namespace {

// Expected titles are UTF-8 whatever the input's encoding. Only the control characters themselves
// are dropped: an escape sequence loses its ESC but keeps its printable rest, as in "]0;evil". In
// UTF-8 a tab, CR or LF each becomes one space, so CR LF gives two.
TEST(WindowTitleText, DecodesEachTypeAndDropsControls) {
  struct Case {
    const char* what;
    std::string bytes;
    TitleEncoding encoding;
    std::string title;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9B"
  // followed directly by b would be read as one escape. In the extended segment, the bytes 80 89
  // give the length as 0 * 128 + 9: six for "big5-0", one for 02, two for the character. The " b"
  // after it is therefore ordinary text again.
  const std::vector<Case> cases = {
      {"plain ASCII", "vim notes.txt", TitleEncoding::Latin1, "vim notes.txt"},
      {"Latin-1 bytes", "caf\xE9 \xBB d\xFC", TitleEncoding::Latin1, "café » dü"},
      {"Latin-1 with an escape sequence and a bell", "x\x1B]0;evil\x07y", TitleEncoding::Latin1, "x]0;evily"},
      {"Latin-1's C1 controls go", "a\x85\x9B" "b", TitleEncoding::Latin1, "ab"},
      {"UTF-8", "caf\xC3\xA9 \xE2\x80\x94 \xE4\xB8\xAD", TitleEncoding::Utf8, "café — 中"},
      {"UTF-8 repaired", "a\xFF" "b\xC3", TitleEncoding::Utf8, "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"UTF-8 tabs and line ends become spaces", "one\ttwo\r\nthree", TitleEncoding::Utf8, "one two  three"},
      {"UTF-8 C1 controls and escapes go", "a\xC2\x9B" "31m\x1B[0mb\x7F", TitleEncoding::Utf8, "a31m[0mb"},
      {"compound text: ASCII and Latin-1 as it starts", "na\xEFve", TitleEncoding::CompoundText, "naïve"},
      {"compound text: a UTF-8 segment", "a \x1B%G\xE4\xB8\xAD\xE6\x96\x87\x1B%@ b", TitleEncoding::CompoundText,
       "a 中文 b"},
      {"compound text: an unended UTF-8 segment", "\x1B%G\xC3\xA9t\xC3\xA9", TitleEncoding::CompoundText, "été"},
      {"compound text: Cyrillic, then Latin-1 again", "\x1B-L\xBF\xE0\xD8\xD2\xD5\xE2\x1B-A \xE9",
       TitleEncoding::CompoundText, "Привет é"},
      {"compound text: JIS X 0208 on the right", "\x1B$)B\xC6\xFC\xCB\xDC", TitleEncoding::CompoundText, "日本"},
      {"compound text: GB 2312 on the left", "\x1B$(A\x56\x50\x4E\x44\x1B(B!", TitleEncoding::CompoundText,
       "中文!"},
      {"compound text: half-width kana", "\x1B)I\xB1", TitleEncoding::CompoundText, "ｱ"},
      {"compound text: direction marks go", "\x9B" "2]ab\x9B]", TitleEncoding::CompoundText, "ab"},
      {"compound text: an unknown set's characters", "\x1B-Z\xE1\xE2x", TitleEncoding::CompoundText,
       "\xEF\xBF\xBD\xEF\xBF\xBDx"},
      {"compound text: an extended segment is one replacement",
       std::string("a\x1B%/1\x80\x89" "big5-0\x02\xA4\xA4 b"), TitleEncoding::CompoundText, "a\xEF\xBF\xBD b"},
      {"compound text: a cut escape", "ok\x1B$", TitleEncoding::CompoundText, "ok"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure; EXPECT_EQ lets the remaining cases run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decodeWindowTitle(c.bytes, c.encoding), c.title);
  }
}

TEST(WindowTitleText, TitlesAreBounded) {
  // Four-byte characters, and Latin-1 bytes that grow to two.
  std::string emoji;
  // 1000 characters, 4000 bytes, more than the limit lets through.
  for (int i = 0; i < 1000; ++i) emoji += "\xF0\x9F\x98\x80";
  const std::string title = decodeWindowTitle(emoji, TitleEncoding::Utf8);
  // Equality, not just an upper bound: a title cut shorter than the limit fails too.
  EXPECT_EQ(text::utf8Length(title), kMaxTitleCodePoints);
  // The cut must fall between characters, never inside a four-byte one.
  EXPECT_TRUE(text::isValidUtf8(title));
  // 1024 bytes would grow to 2048 in UTF-8; the limit counts code points, so the growth doesn't
  // shorten the title.
  const std::string latin = decodeWindowTitle(std::string(1024, '\xE9'), TitleEncoding::Latin1);
  EXPECT_EQ(text::utf8Length(latin), kMaxTitleCodePoints);
  EXPECT_EQ(decodeWindowTitle("", TitleEncoding::CompoundText), "");
}

}  // namespace
}  // namespace gp::x11
