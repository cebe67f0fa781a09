#pragma once
// An 8-byte handle to a text kept once in a StringPool. The handle stays valid
// while the pool lives; a null handle means "absent", which is not the same as
// the empty text.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace gp {

class InternedText {
 public:
  InternedText() = default;

  bool present() const { return p_ != nullptr; }
  bool presentAndNonEmpty() const { return p_ != nullptr && size() != 0; }

  std::uint32_t size() const {
    if (!p_) return 0;
    std::uint32_t n;
    std::memcpy(&n, p_ - sizeof n, sizeof n);
    return n;
  }
  std::string_view view() const { return p_ ? std::string_view(p_, size()) : std::string_view(); }
  std::optional<std::string_view> optionalView() const {
    if (!p_) return std::nullopt;
    return view();
  }
  std::optional<std::string> optionalString() const {
    if (!p_) return std::nullopt;
    return std::string(view());
  }

  // Within one pool equal interned texts share one handle, so identity is
  // equality (texts stored with StringPool::keep are not looked up, so two
  // such handles may hold equal texts).
  const void* identity() const { return p_; }
  bool sameAs(InternedText other) const { return p_ == other.p_; }

 private:
  friend class StringPool;
  friend class UsageEvent;
  explicit InternedText(const char* p) : p_(p) {}
  const char* p_ = nullptr;  // the text's first byte; its length sits just before it
};

}  // namespace gp
