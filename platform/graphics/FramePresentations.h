#pragma once
// The presentations of the layers that animate, made once for a frame's
// media time and shared by all that look at the frame: the damage walk makes
// them, the renderer draws them, so a moving layer's animations are evaluated
// once a frame rather than once by each. Keyed by the model layer's address,
// so they serve only the frame they were made for: whoever makes them starts
// anew (`begin`) before each frame, and a lookup at another time finds none.
// Main thread.
#include <limits>
#include <memory>
#include <vector>

#include "platform/graphics/Layer.h"

namespace gp {

class FramePresentations {
 public:
  // Forgets the last frame's and takes those of the frame at media time t.
  void begin(double t) {
    entries_.clear();
    time_ = t;
    sorted_ = true;
  }
  // `shown` is `model`'s presentation at the frame's time (a copy, never
  // the model itself: a presentation kept here must not keep a model alive).
  void add(const Layer& model, std::shared_ptr<const Layer> shown) {
    if (!shown || shown.get() == &model) return;
    sorted_ = sorted_ && (entries_.empty() || entries_.back().model < &model);
    entries_.push_back({&model, std::move(shown)});
  }
  // Done adding: lookups are quicker.
  void seal();
  // The presentation of `model` at t, when made; none otherwise.
  const std::shared_ptr<const Layer>* find(const Layer& model, double t) const;
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    const Layer* model;
    std::shared_ptr<const Layer> shown;
  };
  // Kept between frames for its storage: a frame reuses what the last one had.
  std::vector<Entry> entries_;
  double time_ = std::numeric_limits<double>::quiet_NaN();
  bool sorted_ = true;
};

}  // namespace gp
