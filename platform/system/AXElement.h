#pragma once
// An element of another application's accessibility tree (the application
// itself, a window, a button ...), as an opaque handle. Copies refer to the
// same element; two handles compare equal when they name the same element,
// however they were obtained. Only the Accessibility service that made a
// handle can read it: each service derives its own Ref.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace gp {

class AXElement {
 public:
  class Ref {
   public:
    virtual ~Ref() = default;
    virtual bool equals(const Ref& other) const = 0;
    virtual std::size_t hash() const = 0;
    virtual pid_t pid() const = 0;
  };

  AXElement() = default;  // no element
  explicit AXElement(std::shared_ptr<const Ref> ref) : ref_(std::move(ref)) {}

  bool isNull() const { return ref_ == nullptr; }
  explicit operator bool() const { return !isNull(); }
  // The process the element belongs to; 0 for no element.
  pid_t pid() const { return ref_ ? ref_->pid() : 0; }
  const Ref* ref() const { return ref_.get(); }
  std::size_t hash() const { return ref_ ? ref_->hash() : 0; }

  bool operator==(const AXElement& other) const {
    if (!ref_ || !other.ref_) return ref_ == other.ref_;
    return ref_->equals(*other.ref_);
  }

 private:
  std::shared_ptr<const Ref> ref_;
};

}  // namespace gp

template <>
struct std::hash<gp::AXElement> {
  std::size_t operator()(const gp::AXElement& e) const noexcept { return e.hash(); }
};
