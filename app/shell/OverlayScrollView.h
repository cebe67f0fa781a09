#pragma once
// The session list's scroll view: its scroller floats over the rows and
// never takes a strip of its own, whatever style anyone asks for.
#include "platform/ui/ScrollView.h"

namespace gp {

class OverlayScrollView : public ScrollView {
 public:
  OverlayScrollView() { ScrollView::setScrollerStyle(ScrollerStyle::Overlay); }
  void setScrollerStyle(ScrollerStyle) override { ScrollView::setScrollerStyle(ScrollerStyle::Overlay); }
};

}  // namespace gp
