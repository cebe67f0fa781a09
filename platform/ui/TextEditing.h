#pragma once
// The editing state of one line of text: the text, the insertion point and
// the other end of the selection, as byte offsets on character boundaries.
// Every edit replaces the selection; a move drops it, or, extending, keeps
// its anchor where it was. Knows nothing of keys, pictures or clipboards.
#include <cstddef>
#include <string>
#include <string_view>

namespace gp {

class TextEditing {
 public:
  const std::string& text() const { return text_; }
  // The end that moves; equal to the anchor when nothing is selected.
  size_t caret() const { return caret_; }
  size_t anchor() const { return anchor_; }
  bool hasSelection() const { return caret_ != anchor_; }
  size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
  size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
  std::string selectedText() const { return text_.substr(selectionStart(), selectionEnd() - selectionStart()); }

  // Replaces the text; the insertion point goes to its end.
  void setText(std::string text);

  // Each says whether the text changed.
  bool insert(std::string_view text);  // over the selection
  bool deleteBackward();               // the selection, else the character before
  bool deleteForward();                // the selection, else the character after
  bool deleteSelection();

  void moveLeft(bool extend);   // without extending, a selection collapses to its start
  void moveRight(bool extend);  // … or to its end
  void moveWordLeft(bool extend);
  void moveWordRight(bool extend);
  void moveToStart(bool extend);
  void moveToEnd(bool extend);
  // Puts the insertion point at `offset` (moved back to a character's start).
  void placeCaret(size_t offset, bool extend);
  void selectAll();
  // The word (letters and digits) or the run of other characters at `offset`.
  void selectWordAt(size_t offset);

 private:
  void moveTo(size_t offset, bool extend);
  size_t boundaryAtOrBefore(size_t offset) const;

  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;
};

}  // namespace gp
