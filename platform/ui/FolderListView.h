#pragma once
// The open panel's list of a folder's entries, one row each: folders first,
// files that cannot be chosen greyed, links marked. It scrolls itself and
// draws only the rows in sight, so a folder of thousands of entries costs
// one view. A click selects, a double click or Return activates; the arrow
// keys move the selection. The rows come from the panel's FolderBrowser.
#include <functional>
#include <optional>

#include "platform/ui/View.h"

namespace gp {

class FolderBrowser;

class FolderListView : public View {
 public:
  static constexpr double kRowHeight = 22;

  explicit FolderListView(FolderBrowser& browser);

  // The entries changed (a new folder): back to the top.
  void reload();
  // The selection changed elsewhere: show it.
  void selectionChanged();

  std::function<void()> onSelectionChange;
  std::function<void(size_t)> onActivate;
  // Return with no row selected.
  std::function<void()> onReturn;

  double scrollOffset() const { return offset_; }
  // A row's rectangle in this view's (flipped) coordinates, scrolled.
  Rect rowRect(size_t index) const;
  // The row under a point of this view, if any.
  std::optional<size_t> rowAt(Point p) const;
  void scrollToReveal(size_t index);

  bool acceptsFirstResponder() const override { return true; }
  // The selection shows in the accent colour only while the list has the keys.
  bool becomeFirstResponder() override {
    setNeedsDisplay();
    return true;
  }
  bool resignFirstResponder() override {
    setNeedsDisplay();
    return true;
  }
  bool acceptsFirstMouse(const Event&) const override { return true; }
  void mouseDown(const Event& e) override;
  void keyDown(const Event& e) override;
  void scrollWheel(const Event& e) override;
  void draw(Painter& painter, const Rect& dirtyRect) override;

 private:
  double maxOffset() const;
  void setOffset(double offset);

  FolderBrowser& browser_;
  double offset_ = 0;
};

}  // namespace gp
