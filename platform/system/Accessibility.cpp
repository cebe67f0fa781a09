/*
 * Builds the typed reads on top of the virtual attribute(), so an implementation supplies one
 * untyped read and gets the rest. Each typed read fetches the value and hands it to typed(), which
 * unwraps the expected kind or turns a mismatch into an error. Failures travel as Error with an
 * AXError stored in its integer code; axError writes that code and axErrorOf reads it back.
 */
#include "platform/system/Accessibility.h"

#include "platform/system/AXNames.h"

namespace gp {

Error axError(AXError code, std::string message) {
  return makeError(std::move(message), static_cast<int>(code));
}

AXError axErrorOf(const Error& error) {
  // The valid codes run from 1 (Failure) to 11 (TypeMismatch), so 0 or 12 becomes Failure. This
  // relies on both staying the first and last enumerators.
  if (error.code < static_cast<int>(AXError::Failure) ||
      error.code > static_cast<int>(AXError::TypeMismatch)) {
    return AXError::Failure;
  }
  return static_cast<AXError>(error.code);
}

namespace {

template <typename T>
Expected<T> typed(Expected<AXValue> value, const std::string& name, const char* wanted) {
  // A failed read passes through unchanged, so the caller can still tell NoValue from
  // TypeMismatch. Text found where a flag was wanted gives, for example, "AXHidden is a text, not
  // a flag".
  if (!value) return value.error();
  if (auto* v = std::get_if<T>(&*value)) return std::move(*v);
  return axError(AXError::TypeMismatch,
                 name + " is a " + axValueKindName(*value) + ", not a " + wanted);
}

}  // namespace

Expected<std::string> Accessibility::stringAttribute(const AXElement& e,
                                                     const std::string& name) const {
  return typed<std::string>(attribute(e, name), name, "text");
}

Expected<bool> Accessibility::boolAttribute(const AXElement& e, const std::string& name) const {
  auto value = attribute(e, name);
  if (value) {
    // Numbers are settled here, before typed() would reject them: 1.0 gives true, 0.0 false.
    // Failed reads and other kinds fall through to typed() for their error.
    if (auto* n = std::get_if<double>(&*value)) return *n != 0;
  }
  return typed<bool>(std::move(value), name, "flag");
}

Expected<ScreenPoint> Accessibility::pointAttribute(const AXElement& e,
                                                    const std::string& name) const {
  return typed<ScreenPoint>(attribute(e, name), name, "point");
}

Expected<ScreenSize> Accessibility::sizeAttribute(const AXElement& e,
                                                  const std::string& name) const {
  return typed<ScreenSize>(attribute(e, name), name, "size");
}

Expected<ScreenRect> Accessibility::rectAttribute(const AXElement& e,
                                                  const std::string& name) const {
  return typed<ScreenRect>(attribute(e, name), name, "rect");
}

Expected<AXElement> Accessibility::elementAttribute(const AXElement& e,
                                                    const std::string& name) const {
  return typed<AXElement>(attribute(e, name), name, "element");
}

Expected<std::vector<AXElement>> Accessibility::elementsAttribute(const AXElement& e,
                                                                  const std::string& name) const {
  return typed<std::vector<AXElement>>(attribute(e, name), name, "element list");
}

Expected<std::vector<std::string>> Accessibility::stringsAttribute(const AXElement& e,
                                                                   const std::string& name) const {
  return typed<std::vector<std::string>>(attribute(e, name), name, "text list");
}

Expected<ScreenRect> Accessibility::frame(const AXElement& e) const {
  auto position = pointAttribute(e, ax::Position);
  // The first failure ends the read, so Size is not asked for when Position fails.
  if (!position) return position.error();
  auto size = sizeAttribute(e, ax::Size);
  if (!size) return size.error();
  return ScreenRect::make(*position, *size);
}

}  // namespace gp
