#pragma once
// The status-bar capsule: one coloured dot per kind of session activity
// with the number of sessions beside it, on a faint rounded bed, 18 points
// high. Building the segments from the published rows, resolving them into
// what one picture shows, and drawing it are pure functions, so the status
// button, the tools and tests share them. The working dot pulses with the
// animation step.
#include <cstdint>
#include <string>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/settings/SessionStatus.h"
#include "platform/graphics/Appearance.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"

namespace gp {

class AppSettings;

struct MenuSeg {
  int64_t count = 0;
  DynamicColor color;
  bool drawNum = false;
  bool pulse = false;
  SessionStatus status = SessionStatus::idle;
};

// Everything one picture of the capsule depends on, colours resolved: two
// equal looks draw the same pixels.
struct CapsuleLook {
  struct Dot {
    int64_t count = 0;
    Color color;          // the number's colour; the dot's too, at `dotAlpha`
    bool drawNum = false;
    double dotAlpha = 1;  // the pulse value for a pulsing dot
    bool operator==(const Dot&) const = default;
  };
  std::vector<Dot> dots;
  Appearance appearance = Appearance::Light;
  double scale = 1;
  bool operator==(const CapsuleLook&) const = default;
};

inline constexpr double kCapsuleHeight = 18;

// needs, working, paused, done in that order when present; else one idle
// segment (a bare dot when there are no rows at all).
std::vector<MenuSeg> menuSegments(const std::vector<SessionRow>& rows, const AppSettings& settings);
// Whole points: 14 plus each segment's dot and number, 7 between segments.
double capsuleWidth(const std::vector<MenuSeg>& segs);
// The dot alpha of a pulsing segment at an animation step: 0.5 … 1.0 every 12 steps.
double capsulePulse(int64_t spinnerIndex);
CapsuleLook capsuleLook(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale);
Image renderCapsule(const CapsuleLook& look);
Image renderCapsule(const std::vector<MenuSeg>& segs, int64_t spinnerIndex, Appearance appearance, double scale);

// The capsule for a square of `pixels` (a tray that lays items out in
// squares): the first, most urgent, dot filling it with its count inside,
// readable from 16 pixels up; a bare dot shows as a ring.
Image renderSquareCapsule(const CapsuleLook& look, int pixels);
// The counts in words, most urgent first: "Needs Attention 1 · Running 2";
// "No sessions" without any.
std::string capsuleSummary(const std::vector<MenuSeg>& segs, const AppSettings& settings);

}  // namespace gp
