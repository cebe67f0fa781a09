/*
 * Edits UTF-8 text held with two byte offsets, a caret and an anchor, whose span is the selection.
 * Edits remove the selection first and leave both offsets together; moves go through moveTo(),
 * which takes the anchor along unless the selection is being extended. Both offsets must stay on
 * character starts or the end of the text, so offsets given by callers are rounded down first.
 */
#include "platform/ui/TextEditing.h"

namespace gp {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx: in é, C3 A9, the A9 passes
// and the C3 does not.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps by code point, so from 2 to 0 over é; a combining accent is a step of its own.
size_t previousBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuation(s[i])) --i;
  return i;
}

size_t nextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && continuation(s[i])) ++i;
  return i;
}

// Letters and digits, and every character beyond ASCII (the words of most
// scripts), make words; spaces and punctuation part them.
bool wordByte(char c) {
  // Plain char may be signed, and then a byte such as C3 would be negative and fail the test for
  // 0x80 and up.
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

}  // namespace

void TextEditing::setText(std::string text) {
  text_ = std::move(text);
  caret_ = anchor_ = text_.size();
}

size_t TextEditing::boundaryAtOrBefore(size_t offset) const {
  if (offset >= text_.size()) return text_.size();
  while (offset > 0 && continuation(text_[offset])) --offset;
  return offset;
}

// Stores the offset unchecked, so callers must pass a character boundary.
void TextEditing::moveTo(size_t offset, bool extend) {
  caret_ = offset;
  if (!extend) anchor_ = offset;
}

bool TextEditing::deleteSelection() {
  if (!hasSelection()) return false;
  const size_t from = selectionStart();
  text_.erase(from, selectionEnd() - from);
  caret_ = anchor_ = from;
  return true;
}

bool TextEditing::insert(std::string_view text) {
  const bool replaced = deleteSelection();
  // Inserting nothing over a selection still deletes it; the result says whether the text changed.
  if (text.empty()) return replaced;
  text_.insert(caret_, text);
  caret_ = anchor_ = caret_ + text.size();
  return true;
}

bool TextEditing::deleteBackward() {
  if (deleteSelection()) return true;
  if (caret_ == 0) return false;
  const size_t from = previousBoundary(text_, caret_);
  text_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
  return true;
}

bool TextEditing::deleteForward() {
  if (deleteSelection()) return true;
  if (caret_ >= text_.size()) return false;
  text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
  return true;
}

void TextEditing::moveLeft(bool extend) {
  // Collapses to the selection's edge without a further step: with 1 to 4 selected, left goes to 1
  // and right goes to 4.
  if (hasSelection() && !extend) return moveTo(selectionStart(), false);
  moveTo(previousBoundary(text_, caret_), extend);
}

void TextEditing::moveRight(bool extend) {
  if (hasSelection() && !extend) return moveTo(selectionEnd(), false);
  moveTo(nextBoundary(text_, caret_), extend);
}

void TextEditing::moveWordLeft(bool extend) {
  // Skips spaces and punctuation first, then the word: in "one two" the caret goes from 7 to 4,
  // then from 4 to 0.
  size_t i = caret_;
  while (i > 0 && !wordByte(text_[i - 1])) i = previousBoundary(text_, i);
  while (i > 0 && wordByte(text_[i - 1])) i = previousBoundary(text_, i);
  moveTo(i, extend);
}

// Stops at the end of a word, not the start of the next: "one two" gives 3 from 0, then 7.
void TextEditing::moveWordRight(bool extend) {
  size_t i = caret_;
  while (i < text_.size() && !wordByte(text_[i])) i = nextBoundary(text_, i);
  while (i < text_.size() && wordByte(text_[i])) i = nextBoundary(text_, i);
  moveTo(i, extend);
}

void TextEditing::moveToStart(bool extend) { moveTo(0, extend); }

void TextEditing::moveToEnd(bool extend) { moveTo(text_.size(), extend); }

void TextEditing::placeCaret(size_t offset, bool extend) { moveTo(boundaryAtOrBefore(offset), extend); }

void TextEditing::selectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

void TextEditing::selectWordAt(size_t offset) {
  // Without a character there is none to index below.
  if (text_.empty()) return;
  size_t at = boundaryAtOrBefore(offset);
  // Past the last character, the one before it counts.
  if (at == text_.size()) at = previousBoundary(text_, at);
  // The run takes the kind of the character hit, so a hit at 3 in "one  two", with two spaces,
  // selects the spaces from 3 to 5.
  const bool word = wordByte(text_[at]);
  size_t start = at, end = at;
  while (start > 0 && wordByte(text_[start - 1]) == word) start = previousBoundary(text_, start);
  while (end < text_.size() && wordByte(text_[end]) == word) end = nextBoundary(text_, end);
  anchor_ = start;
  caret_ = end;
}

}  // namespace gp
