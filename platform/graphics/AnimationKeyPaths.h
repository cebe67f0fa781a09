#pragma once
// The key paths that animations and key-value writes name, in one place so a
// typo is a compile error rather than an animation that silently does
// nothing. Parts of compound properties ("transform.scale.y") read and
// replace one component of the whole value.
namespace gp::keypath {

inline constexpr const char* kOpacity = "opacity";
inline constexpr const char* kHidden = "hidden";
inline constexpr const char* kPosition = "position";
inline constexpr const char* kPositionX = "position.x";
inline constexpr const char* kPositionY = "position.y";
inline constexpr const char* kBounds = "bounds";
inline constexpr const char* kCornerRadius = "cornerRadius";

inline constexpr const char* kTransform = "transform";
inline constexpr const char* kTransformScale = "transform.scale";
inline constexpr const char* kTransformScaleX = "transform.scale.x";
inline constexpr const char* kTransformScaleY = "transform.scale.y";
inline constexpr const char* kTransformRotation = "transform.rotation";
inline constexpr const char* kTransformTranslationX = "transform.translation.x";
inline constexpr const char* kTransformTranslationY = "transform.translation.y";

inline constexpr const char* kBackgroundColor = "backgroundColor";
inline constexpr const char* kBorderColor = "borderColor";
inline constexpr const char* kBorderWidth = "borderWidth";
inline constexpr const char* kShadowColor = "shadowColor";
inline constexpr const char* kShadowOpacity = "shadowOpacity";
inline constexpr const char* kShadowRadius = "shadowRadius";
inline constexpr const char* kShadowPath = "shadowPath";

// Gradient layers.
inline constexpr const char* kColors = "colors";
inline constexpr const char* kLocations = "locations";

// Shape layers.
inline constexpr const char* kPath = "path";
inline constexpr const char* kFillColor = "fillColor";
inline constexpr const char* kStrokeColor = "strokeColor";
inline constexpr const char* kStrokeStart = "strokeStart";
inline constexpr const char* kStrokeEnd = "strokeEnd";
inline constexpr const char* kLineWidth = "lineWidth";
inline constexpr const char* kLineDashPhase = "lineDashPhase";

// Text layers.
inline constexpr const char* kFontSize = "fontSize";
inline constexpr const char* kForegroundColor = "foregroundColor";

}  // namespace gp::keypath
