#pragma once
// Small views shared by the UI tests.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

namespace gp {
// The printers live in gp, beside the types they print, because GoogleTest finds PrintTo by
// argument-dependent lookup.
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace gp

namespace gp::test {

// A view with a fixed intrinsic size and baselines, like a one-line label.
class SizedView : public View {
 public:
  explicit SizedView(Size size = {kNoIntrinsicMetric, kNoIntrinsicMetric}, double baseline = 0)
      : size_(size), baseline_(baseline) {
    // Keeps the frame from being turned into constraints that would compete with those a test
    // sets.
    setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  Size intrinsicContentSize() const override { return size_; }
  double firstBaselineOffsetFromTop() const override { return baseline_; }
  void setSize(Size s) {
    size_ = s;
    // Layout has to be told, since it cannot notice that size_ changed.
    invalidateIntrinsicContentSize();
  }

 private:
  Size size_;
  double baseline_;
};

// Records what reaches it, in order.
class RecordingView : public View {
 public:
  using View::View;
  std::vector<std::string> log;
  bool acceptsFirst = false;
  bool takeFirstMouse = false;
  bool swallowKeys = true;

  bool acceptsFirstResponder() const override { return acceptsFirst; }
  bool acceptsFirstMouse(const Event&) const override { return takeFirstMouse; }
  // The click count is part of the entry: a single click logs "down1", and an event with a count
  // of 2 logs "down2".
  void mouseDown(const Event& e) override { log.push_back("down" + std::to_string(e.clickCount)); }
  void mouseUp(const Event&) override { log.push_back("up"); }
  void mouseDragged(const Event&) override { log.push_back("drag"); }
  void mouseEntered(const Event&) override { log.push_back("entered"); }
  void mouseExited(const Event&) override { log.push_back("exited"); }
  void mouseMoved(const Event&) override { log.push_back("moved"); }
  void scrollWheel(const Event&) override { log.push_back("scroll"); }
  // With swallowKeys off the key goes to the base class and leaves no log entry.
  void keyDown(const Event& e) override {
    if (swallowKeys)
      log.push_back("key:" + e.characters);
    else
      View::keyDown(e);
  }
};

inline std::shared_ptr<View> makeRoot(Size size, bool flipped = false) {
  auto root = std::make_shared<View>(Rect::ofSize(size));
  root->setFlipped(flipped);
  return root;
}

}  // namespace gp::test
