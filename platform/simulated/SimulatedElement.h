#pragma once
// The handle of an element of a simulated desktop: which desktop, which
// application, which node of its tree (0 for the application itself).
#include <sys/types.h>

#include <cstdint>

#include "platform/system/AXElement.h"

namespace gp {

class SimulatedElementRef final : public AXElement::Ref {
 public:
  SimulatedElementRef(std::uint64_t desktop, pid_t pid, std::uint64_t node)
      : desktop_(desktop), pid_(pid), node_(node) {}

  bool equals(const Ref& other) const override {
    auto* o = dynamic_cast<const SimulatedElementRef*>(&other);
    return o && o->desktop_ == desktop_ && o->pid_ == pid_ && o->node_ == node_;
  }
  std::size_t hash() const override {
    return static_cast<std::size_t>((desktop_ * 1'000'003u) ^ (node_ * 31u) ^
                                    static_cast<std::uint64_t>(pid_));
  }
  pid_t pid() const override { return pid_; }

  std::uint64_t desktop() const { return desktop_; }
  std::uint64_t node() const { return node_; }

 private:
  std::uint64_t desktop_;
  pid_t pid_;
  std::uint64_t node_;
};

}  // namespace gp
