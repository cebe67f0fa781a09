#pragma once
// The content of the emoji picker: a search field, a bar of category
// buttons, the scrolling grid and three footer buttons (Random, Upload,
// Remove), placed at fixed frames in a 300 × 384 flipped view and held to
// its edges by autoresizing. Without a query the grid shows the recent
// emoji, then every category; with one, the search results. Every pick
// (grid or Random) is noted among the recent emoji before onPick hears it.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchField.h"
#include "platform/ui/StackView.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/ViewController.h"

namespace gp {

class EmojiGridView;

class EmojiIconPicker : public ViewController {
 public:
  static constexpr Size kContentSize{300, 384};

  // The context must outlive the picker.
  explicit EmojiIconPicker(WidgetContext& ctx);
  ~EmojiIconPicker() override;

  std::function<void(const std::string&)> onPick;
  std::function<void()> onUpload;
  std::function<void()> onRemove;

  // The controls (the view is loaded first).
  SearchField& search();
  StackView& categoryBar();
  ScrollView& scroll();
  EmojiGridView& grid();
  Button& randomButton();
  Button& uploadButton();
  Button& removeButton();

  // The actions.
  void searchChanged();
  void jumpToCategory(const std::string& name);
  void randomTapped();
  void uploadTapped();
  void removeTapped();

  void loadView() override;
  void viewDidAppear() override;
  void viewDidLayout() override;

 private:
  void reloadGrid(const std::string& text);
  std::shared_ptr<Button> makeFooterButton(std::string title, void (EmojiIconPicker::*action)());
  void picked(const std::string& emoji);

  WidgetContext& ctx_;
  std::shared_ptr<SearchField> search_;
  std::shared_ptr<StackView> catBar_;
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<EmojiGridView> grid_;
  std::shared_ptr<Button> random_, upload_, remove_;
  double gridWidth_ = 0;  // the width the grid was last built for
  bool appeared_ = false;  // layout passes before that build nothing
  WeakPtrFactory<EmojiIconPicker> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
