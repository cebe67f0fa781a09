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

// Whether two texts are equal. The log's usual texts (kinds, days,
// terminals, names, models: a few to some thirty bytes) are compared a word
// or two at a time in place: a call to memcmp for each costs more than the
// comparing.
[[gnu::always_inline]] inline bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  const char *x = a.data(), *y = b.data();
  auto load32 = [](const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  };
  auto load64 = [](const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  };
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) {
      if (x[i] != y[i]) return false;
    }
    return true;
  }
  if (n < 8) return load32(x) == load32(y) && load32(x + n - 4) == load32(y + n - 4);
  if (n <= 16) return load64(x) == load64(y) && load64(x + n - 8) == load64(y + n - 8);
  if (n <= 32) {
    // The first 16 bytes and the last 16, which overlap.
    return load64(x) == load64(y) && load64(x + 8) == load64(y + 8) && load64(x + n - 16) == load64(y + n - 16) &&
           load64(x + n - 8) == load64(y + n - 8);
  }
  return a == b;
}

}  // namespace gp
