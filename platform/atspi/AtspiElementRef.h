#pragma once
// The accessibility interface's handle of an object on the accessibility
// bus: its process, bus name and path. An application's handle may not know
// its bus name yet (it is looked up at the first read, off the main thread);
// two handles are the same element when process and path agree and the bus
// names do wherever both are known.
#include <functional>
#include <string>

#include "platform/atspi/AtspiReader.h"
#include "platform/system/AXElement.h"

namespace gp::atspi {

class AtspiElementRef final : public AXElement::Ref {
 public:
  AtspiElementRef(pid_t pid, ObjectRef object) : pid_(pid), object_(std::move(object)) {}
  bool equals(const Ref& other) const override {
    auto* o = dynamic_cast<const AtspiElementRef*>(&other);
    if (!o || o->pid_ != pid_ || o->object_.path != object_.path) return false;
    return object_.bus.empty() || o->object_.bus.empty() || o->object_.bus == object_.bus;
  }
  std::size_t hash() const override {
    return std::hash<std::string>()(object_.path) ^ (static_cast<std::size_t>(pid_) * 0x9e3779b97f4a7c15ull);
  }
  pid_t pid() const override { return pid_; }
  const ObjectRef& object() const { return object_; }

 private:
  pid_t pid_;
  ObjectRef object_;
};

}  // namespace gp::atspi
