#pragma once
// The open panel's chooser: the message, a path field (Return opens the
// folder or chooses the file typed; "~" is home), a button to the enclosing
// folder, the folder's entries, an error line, and Cancel and the prompt's
// button, which is enabled only while there is something to choose.
// Whatever it answers goes through OpenPanel::choose, which checks it again.
#include <memory>

#include "platform/ui/FolderBrowser.h"
#include "platform/ui/View.h"

namespace gp {

class Button;
class FolderListView;
class Label;
class OpenPanel;
class SearchField;

class OpenPanelView : public View {
 public:
  static constexpr double kWidth = 560;
  static constexpr double kHeight = 420;

  // Starts in the panel's directory, else in `home`, else at the root.
  OpenPanelView(OpenPanel& panel, std::string home);

  const FolderBrowser& browser() const { return browser_; }
  // The parts, for the window to focus and for tests to press.
  SearchField& pathField() const { return *path_; }
  FolderListView& list() const { return *list_; }
  Button& parentButton() const { return *up_; }
  Button& cancelButton() const { return *cancel_; }
  Button& chooseButton() const { return *choose_; }
  const Label& errorLine() const { return *error_; }

  void layout() override;

 private:
  void show(const FolderBrowser::Outcome& outcome);
  void folderChanged();
  void refresh();
  void activate(size_t index);
  void chooseNow();
  void answer(const std::string& path);

  OpenPanel& panel_;
  FolderBrowser browser_;
  std::shared_ptr<Label> message_, error_;
  std::shared_ptr<SearchField> path_;
  std::shared_ptr<Button> up_, cancel_, choose_;
  std::shared_ptr<FolderListView> list_;
};

}  // namespace gp
