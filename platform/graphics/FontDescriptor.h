/*
 * A font is a plain value here: the factories are constexpr, so one can be written as a constant,
 * and two are equal when all four fields are.
 */
#pragma once
// What a view asks of a font; the text layout service turns it into a real face.

namespace gp {

enum class FontWeight { UltraLight, Thin, Light, Regular, Medium, Semibold, Bold, Heavy, Black };

enum class FontDesign { Default, Rounded, Monospaced, Serif };

struct FontDescriptor {
  double size = 13;
  FontWeight weight = FontWeight::Regular;
  FontDesign design = FontDesign::Default;
  bool monospacedDigits = false;

  static constexpr FontDescriptor system(double size, FontWeight w = FontWeight::Regular) {
    // The values go in by position, so this order must follow the order the fields are declared
    // in; the other factories rely on it too.
    return {size, w, FontDesign::Default, false};
  }
  static constexpr FontDescriptor monospacedDigit(double size, FontWeight w = FontWeight::Regular) {
    return {size, w, FontDesign::Default, true};
  }
  static constexpr FontDescriptor rounded(double size, FontWeight w = FontWeight::Regular) {
    return {size, w, FontDesign::Rounded, false};
  }
  static constexpr FontDescriptor monospaced(double size, FontWeight w = FontWeight::Regular) {
    return {size, w, FontDesign::Monospaced, false};
  }
  bool operator==(const FontDescriptor&) const = default;
};

}  // namespace gp
