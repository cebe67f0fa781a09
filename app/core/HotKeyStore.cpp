#include "app/core/HotKeyStore.h"

#include "platform/foundation/UserDefaults.h"

namespace gp {
namespace {

constexpr std::uint32_t kCleared = 0xFFFFFFFFu;  // the low 32 bits of a stored -1

std::uint32_t low32(std::int64_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

std::optional<HotKeyCombo> HotKeyStore::load(HotKeyAction action) const {
  const std::string keyCodeKey = keyCodeDefaultsKey(action);
  if (!defaults_.has(keyCodeKey)) return defaultCombo(action);
  std::uint32_t keyCode = low32(defaults_.getInt(keyCodeKey).value_or(0));
  if (keyCode == kCleared) return std::nullopt;
  std::uint32_t modifiers = low32(defaults_.getInt(modifiersDefaultsKey(action)).value_or(0));
  return HotKeyCombo{keyCode, modifiers};
}

void HotKeyStore::persist(HotKeyAction action, const std::optional<HotKeyCombo>& combo) {
  // A failed save still holds for this run (the defaults keep the value).
  (void)defaults_.set(keyCodeDefaultsKey(action),
                      combo ? static_cast<std::int64_t>(combo->keyCode) : std::int64_t{-1});
  (void)defaults_.set(modifiersDefaultsKey(action),
                      combo ? static_cast<std::int64_t>(combo->modifiers) : std::int64_t{0});
}

}  // namespace gp
