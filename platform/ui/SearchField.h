#pragma once
// A one-line search field: typing and deletion at an insertion point, a
// placeholder while empty, a cancel button that clears it, Escape to clear
// and Return to search. A continuous field sends its action after every
// change; otherwise on Return and when cleared. It edits as text fields do
// everywhere: a selection (Shift with the arrows, Home and End, a drag, a
// double click for a word, a triple click for all) that typing replaces,
// select all, copy, cut and paste with Control or Super and A, C, X, V,
// through the application's clipboard.
#include <string>
#include <string_view>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextEditing.h"

namespace gp {

class SearchField : public Control {
 public:
  static constexpr double kHeight = 22;

  SearchField();

  const std::string& stringValue() const { return editing_text_.text(); }
  // Replaces the text (the insertion point goes to its end); no action.
  void setStringValue(std::string text);
  // While editing, the border shows the accent colour (the focus ring)
  // unless this is off.
  void setShowsFocusRing(bool on);
  // Without the magnifying glass the field is a plain text field (a path,
  // say) and a long text loses its beginning rather than its end.
  void setShowsSearchIcon(bool on);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string text);

  // Byte offset of the insertion point, always on a character boundary.
  size_t insertionPoint() const { return editing_text_.caret(); }
  // The selected text; empty when nothing is selected.
  std::string selectedText() const { return editing_text_.selectedText(); }
  bool isEditing() const { return editing_; }

  // What the keys do; each change sends the action when continuous.
  void insertText(std::string_view text);
  void deleteBackward();
  void deleteForward();
  void moveLeft(bool extend = false);
  void moveRight(bool extend = false);
  void selectAll();
  void copy();
  void cut();
  // Inserts the clipboard's text (its first line) once the clipboard answers.
  void paste();
  // Empties the field and sends the action (the cancel button, Escape).
  void clear();

  // Where the cancel button answers clicks (only while there is text).
  Rect cancelButtonRect() const;
  const TextLayer& textLayer() const { return *text_layer_; }

  Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
  bool acceptsFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  void keyDown(const Event& e) override;
  void mouseDown(const Event& e) override;
  void mouseDragged(const Event& e) override;

 protected:
  void stateChanged() override;
  // Typing, focus, setters and state changes only mark the field; its
  // layers (text, caret, cancel button, focus ring) follow here.
  void updateLayer() override;

 private:
  void edited();
  // Control or Super with a letter: the edit it names; false for the
  // shortcuts the field leaves to menus and windows.
  bool editingShortcut(const Event& e);
  TextClipboard& clipboard();
  double textStart() const;
  // The character boundary nearest a point of the field.
  size_t offsetAt(Point p) const;

  TextEditing editing_text_;
  std::string placeholder_;
  bool editing_ = false;
  bool showsFocusRing_ = true;
  bool showsSearchIcon_ = true;
  std::shared_ptr<Layer> field_, caretLayer_, selection_;
  std::shared_ptr<ShapeLayer> glass_, cancel_, cancelMark_;
  std::shared_ptr<TextLayer> text_layer_;
  WeakPtrFactory<SearchField> weak_{this};
};

}  // namespace gp
