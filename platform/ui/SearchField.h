#pragma once
// A one-line search field: typing and deletion at an insertion point, a
// placeholder while empty, a cancel button that clears it, Escape to clear
// and Return to search. A continuous field sends its action after every
// change; otherwise on Return and when cleared.
#include <string>
#include <string_view>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/Control.h"

namespace gp {

class SearchField : public Control {
 public:
  static constexpr double kHeight = 22;

  SearchField();

  const std::string& stringValue() const { return text_; }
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
  size_t insertionPoint() const { return caret_; }
  bool isEditing() const { return editing_; }

  // What the keys do; each change sends the action when continuous.
  void insertText(std::string_view text);
  void deleteBackward();
  void deleteForward();
  void moveLeft();
  void moveRight();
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

 protected:
  void stateChanged() override;
  // Typing, focus, setters and state changes only mark the field; its
  // layers (text, caret, cancel button, focus ring) follow here.
  void updateLayer() override;

 private:
  void edited();

  std::string text_, placeholder_;
  size_t caret_ = 0;
  bool editing_ = false;
  bool showsFocusRing_ = true;
  bool showsSearchIcon_ = true;
  std::shared_ptr<Layer> field_, caretLayer_;
  std::shared_ptr<ShapeLayer> glass_, cancel_, cancelMark_;
  std::shared_ptr<TextLayer> text_layer_;
};

}  // namespace gp
