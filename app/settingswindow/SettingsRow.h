#pragma once
// A row of the Settings page: a themed card with a title and a note on the
// left and its controls on the right, each control centred vertically, the
// rightmost one inset from the trailing edge. The texts keep a gap to the
// leftmost control: where they would reach it, the title and the note wrap
// and the row grows taller instead. A row whose texts fit on one
// line is 58 points high; `wrapsNote` rows (long notes by design) are as
// tall as their note needs, with a little more room between title and note.
#include <memory>
#include <string>
#include <vector>

#include "app/settingswindow/PageBlock.h"
#include "app/widgets/GlassCard.h"
#include "app/widgets/WidgetContext.h"
#include "app/widgets/WrappingLabel.h"
#include "platform/ui/Label.h"

namespace gp {

struct RowControl {
  std::shared_ptr<View> view;
  double width = 0;          // 0: its intrinsic width
  double spacingAfter = 0;   // to the next control on its right
};

class SettingsRow : public PageBlock {
 public:
  static constexpr double kHeight = 58;
  static constexpr double kTitleTop = 10;
  static constexpr double kNoteGap = 2;          // below a one-line title
  static constexpr double kWrappedNoteGap = 4;   // below the title, for a wrapping note
  static constexpr double kWrappedNoteBottom = 11;
  static constexpr double kWrappedNoteTrailing = 10;  // to the leftmost control

  struct Shape {
    std::vector<RowControl> controls;  // left to right
    double textGap = 10;               // the texts' least distance to the leftmost control
    bool wrapsNote = false;
  };

  SettingsRow(WidgetContext& ctx, std::string title, std::string note, Shape shape);

  const Label& title() const { return *title_; }
  const Label& note() const { return *note_; }
  const std::vector<RowControl>& controls() const { return shape_.controls; }
  // The control at `index`, as the type it was made with.
  template <typename T>
  T& control(std::size_t index = 0) const {
    return static_cast<T&>(*shape_.controls.at(index).view);
  }

  // Shows `text` in the note's place, in the warning colour (a sound that
  // cannot play says why there); the row grows if it must.
  void showProblem(std::string text);

  double heightForWidth(double width) const override;
  void layout() override;

 private:
  // The controls' widths, as placed, and the left edge of the leftmost.
  std::vector<double> controlWidths() const;
  double controlsLeft(double width) const;
  double noteWidth(double width) const;
  double noteHeight(double width) const;
  double titleHeight(double width) const;

  Shape shape_;
  std::shared_ptr<GlassCard> card_;
  std::shared_ptr<WrappingLabel> title_;
  std::shared_ptr<WrappingLabel> note_;
};

}  // namespace gp
