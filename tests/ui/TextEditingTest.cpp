// The editing model behind text fields: what each edit does to the text,
// the insertion point and the selection, on characters of more than one byte.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/TextEditing.h"

namespace gp {
namespace {

// The state written as the text with "|" at the insertion point and "[" at
// the anchor of a selection: "ab[cd|" has "cd" selected, caret at the end.
std::string shown(const TextEditing& t) {
  std::string s = t.text();
  if (t.hasSelection()) {
    const bool caretFirst = t.caret() < t.anchor();
    // The mark at the end goes in first, because an insertion at the start would shift the end
    // offset. With "abcd", anchor 2 and caret 4, this gives "abcd|" and then "ab[cd|".
    s.insert(t.selectionEnd(), caretFirst ? "[" : "|");
    s.insert(t.selectionStart(), caretFirst ? "|" : "[");
  } else {
    s.insert(t.caret(), "|");
  }
  return s;
}

// Offsets count bytes, and the caret comes before the anchor. The anchor is placed first without
// extending, then the caret extends from it; the other order would swap the two ends. Equal
// offsets leave a plain caret with no selection.
TextEditing at(const std::string& text, size_t caret, size_t anchor) {
  TextEditing t;
  t.setText(text);
  t.placeCaret(anchor, false);
  t.placeCaret(caret, true);
  return t;
}

TEST(TextEditingTest, EachEditFromAState) {
  // The literal is split because a hex escape takes every hex digit that follows, and "b" is one.
  // In bytes, "a" is at 0, the wide character at 1 to 3 and "b" at 4, so 4 is the caret just after
  // the wide character and 5 the end of the text.
  const std::string wide = "a\xE4\xBC\x9A" "b";  // a会b: the middle one three bytes
  struct Case {
    const char* name;
    TextEditing from;
    std::function<void(TextEditing&)> edit;
    std::string expected;
  };
  // Each expected string fixes text, caret and anchor together, so a selection with the right span
  // but swapped ends still fails. For shift-end, the caret starts at 1 with the anchor at 2,
  // crosses over to 4 and leaves "cd" selected. For word left, the caret goes from 9 back over two
  // spaces to 7, then over "two" to 4.
  const Case cases[] = {
      {"typing replaces a selection", at("#257", 0, 4), [](TextEditing& t) { t.insert("#00AA88"); }, "#00AA88|"},
      {"typing at the caret", at("ab", 1, 1), [](TextEditing& t) { t.insert("x"); }, "ax|b"},
      {"backspace takes the selection", at("abcd", 1, 3), [](TextEditing& t) { t.deleteBackward(); }, "a|d"},
      {"backspace takes a whole character", at(wide, 4, 4), [](TextEditing& t) { t.deleteBackward(); }, "a|b"},
      {"delete takes the character after", at(wide, 1, 1), [](TextEditing& t) { t.deleteForward(); }, "a|b"},
      {"backspace at the start", at("ab", 0, 0), [](TextEditing& t) { t.deleteBackward(); }, "|ab"},
      {"shift-left extends by a character", at(wide, 5, 5), [](TextEditing& t) { t.moveLeft(true); },
       "a\xE4\xBC\x9A|b["},
      {"left drops a selection at its start", at("abcd", 3, 1), [](TextEditing& t) { t.moveLeft(false); }, "a|bcd"},
      {"right drops a selection at its end", at("abcd", 1, 3), [](TextEditing& t) { t.moveRight(false); }, "abc|d"},
      {"shift-home selects to the start", at("abcd", 2, 2), [](TextEditing& t) { t.moveToStart(true); }, "|ab[cd"},
      {"shift-end keeps the anchor", at("abcd", 1, 2), [](TextEditing& t) { t.moveToEnd(true); }, "ab[cd|"},
      {"end drops the selection", at("abcd", 0, 2), [](TextEditing& t) { t.moveToEnd(false); }, "abcd|"},
      {"select all", at("#257", 2, 2), [](TextEditing& t) { t.selectAll(); }, "[#257|"},
      {"a word is letters and digits", at("#00AA88 x", 0, 0), [](TextEditing& t) { t.selectWordAt(3); },
       "#[00AA88| x"},
      {"punctuation is a run of its own", at("ab--cd", 0, 0), [](TextEditing& t) { t.selectWordAt(3); }, "ab[--|cd"},
      {"past the end, the last word", at("ab cd", 0, 0), [](TextEditing& t) { t.selectWordAt(99); }, "ab [cd|"},
      {"a caret inside a character moves to its start", at(wide, 0, 0),
       [](TextEditing& t) { t.placeCaret(2, false); }, "a|\xE4\xBC\x9A" "b"},
      {"word left skips spaces then the word", at("one two  ", 9, 9), [](TextEditing& t) { t.moveWordLeft(false); },
       "one |two  "},
      {"word right", at("one two", 0, 0), [](TextEditing& t) { t.moveWordRight(true); }, "[one| two"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The edit works on a copy, as the table is const.
    TextEditing t = c.from;
    c.edit(t);
    EXPECT_EQ(shown(t), c.expected);
  }
}

TEST(TextEditingTest, EditsSayWhetherTheTextChanged) {
  TextEditing t;
  EXPECT_FALSE(t.deleteBackward());
  EXPECT_FALSE(t.deleteForward());
  EXPECT_FALSE(t.insert(""));
  t.setText("ab");
  // No caret is placed here, so this relies on setText leaving it after the new text; at offset 0
  // the delete would take "a" and return true.
  EXPECT_FALSE(t.deleteForward()) << "at the end";
  t.selectAll();
  EXPECT_EQ(t.selectedText(), "ab");
  // The same call returned false on the empty model: the result tells whether the text changed,
  // not whether anything was typed.
  EXPECT_TRUE(t.insert("")) << "an empty insert still takes the selection";
  EXPECT_EQ(t.text(), "");
}

}  // namespace
}  // namespace gp
