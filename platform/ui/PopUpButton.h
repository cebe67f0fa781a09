#pragma once
// A button that shows the selected one of its items and, when clicked,
// offers all of them through its host; the pick becomes the selection and
// sends the action. Items may be separators or disabled; neither can be
// selected.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/ShapeLayer.h"
#include "platform/graphics/TextLayer.h"
#include "platform/ui/Control.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class PopUpButton : public Control {
 public:
  struct Item {
    std::string title;
    bool separator = false;
    bool enabled = true;
    int tag = 0;
    std::any representedObject;
  };

  PopUpButton();
  explicit PopUpButton(const std::vector<std::string>& titles);

  void addItem(std::string title);
  void addItems(const std::vector<std::string>& titles);
  void addSeparator();
  void insertItem(std::string title, size_t index);
  void removeItem(size_t index);
  void removeAllItems();
  const std::vector<Item>& items() const { return items_; }
  size_t numberOfItems() const { return items_.size(); }
  Item* itemAt(size_t index);
  std::vector<std::string> itemTitles() const;  // separators give empty titles
  int indexOfItem(std::string_view title) const;  // -1 when none
  void setItemEnabled(size_t index, bool enabled);

  // Selecting changes what the button shows and sends no action. An index
  // outside the items selects nothing; a separator or disabled item is
  // refused (false). A missing title selects nothing.
  bool selectItem(int index);
  bool selectItem(std::string_view title);
  int indexOfSelectedItem() const { return selected_; }
  const Item* selectedItem() const;
  std::string titleOfSelectedItem() const;

  // Offers the items through the host (a click does this).
  void showItems();
  // What a pick from the offered items does: select, then send the action.
  void pick(int index);

  const TextLayer& titleLayer() const { return *title_; }

  Size intrinsicContentSize() const override;
  double firstBaselineOffsetFromTop() const override;
  void mouseDown(const Event& e) override;

 protected:
  void stateChanged() override;
  // Setters, picks and state changes only mark the button; its layers
  // follow here, in the display pass.
  void updateLayer() override;

 private:
  void contentChanged();
  bool selectable(int index) const;

  std::vector<Item> items_;
  int selected_ = -1;
  std::shared_ptr<Layer> backing_;
  std::shared_ptr<TextLayer> title_;
  std::shared_ptr<ShapeLayer> arrows_;
  WeakPtrFactory<PopUpButton> weak_{this};  // last
};

}  // namespace gp
