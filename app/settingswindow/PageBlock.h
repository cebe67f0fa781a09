#pragma once
// One block of the Settings page (a row card, a header, a line of text, a
// card slot): it spans the width the page gives it and says how tall it is
// at that width, so the page can place every block by frames. A block can
// be told to stop responding: it then refuses every click and hover, for
// itself and everything inside it, while it stays drawn.
#include <optional>

#include "platform/ui/View.h"

namespace gp {

class PageBlock : public View {
 public:
  PageBlock() { setFlipped(true); }

  virtual double heightForWidth(double width) const = 0;
  // Its natural width (headers keep theirs); none spans the column.
  virtual std::optional<double> naturalWidth() const { return std::nullopt; }

  void setResponds(bool on) { responds_ = on; }

  View* hitTest(Point pointInSuperview) override { return responds_ ? View::hitTest(pointInSuperview) : nullptr; }

 private:
  bool responds_ = true;
};

}  // namespace gp
