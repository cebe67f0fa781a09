#pragma once
// The layers of a status dot, built from plain values: `core` (the dot, with
// the `sphere` and `shade` gradients of the glossy look) inside a host layer,
// an optional sonar "ring" below it and at most one decoration above it
// ("eye", "typing", "check" or "pause"), each status word with its own
// endless motion and optional one-time entrance.
//
// Geometry is in the host's bounds, origin at the bottom-left, y up.
#include <memory>
#include <string>

#include "app/settings/SessionStatus.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GradientLayer.h"
#include "platform/graphics/Layer.h"

namespace gp {

struct DotLook {
  SessionStatus status = SessionStatus::idle;
  bool compact = false;
  Color accent;       // the status's accent, resolved
  Color needsAccent;  // the pupil of the "checking" eye
  bool glossy = false;
  Color sphereTop;    // white blended into the accent, for the glossy look
  bool operator==(const DotLook&) const = default;
};

struct DotMotion {
  bool pop = false;    // a "done" entrance
  bool intro = false;  // a "working" or "checking" entrance
  double now = 0;      // media time of the build
  double epoch = 0;    // common begin time of the loops
};

class StatusDotLayers {
 public:
  // Names of the layers the builds add and remove.
  static constexpr const char* kEye = "eye";
  static constexpr const char* kTyping = "typing";
  static constexpr const char* kRing = "ring";
  static constexpr const char* kCheck = "check";
  static constexpr const char* kPause = "pause";

  // Adds "core" (with "sphere" and "shade") to `host`.
  explicit StatusDotLayers(std::shared_ptr<Layer> host);

  // The core follows the host's bounds as a circle.
  void layout(Size size);
  // Replaces the decoration and motion with those of `look`.
  void build(Size size, const DotLook& look, const DotMotion& motion);
  // Whether a looping motion is still attached (finished one-shot
  // animations are dropped first).
  bool motionAlive(double now) const;

  static bool isStatic(SessionStatus status) {
    return status == SessionStatus::idle || status == SessionStatus::seen;
  }

 private:
  void buildChecking(Size size, const DotLook& look, const DotMotion& motion);
  void buildWorking(Size size, const DotLook& look, const DotMotion& motion);
  void buildNeeds(Size size, const DotLook& look, const DotMotion& motion);
  void buildPause(Size size, bool bars, const DotMotion& motion);
  void buildDone(Size size, bool pop, bool check, const DotMotion& motion);

  std::shared_ptr<Layer> host_;
  std::shared_ptr<Layer> core_;
  std::shared_ptr<GradientLayer> sphere_;
  std::shared_ptr<GradientLayer> shade_;
};

}  // namespace gp
