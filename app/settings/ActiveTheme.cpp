#include "app/settings/ActiveTheme.h"

#include "app/settings/ThemeRegistry.h"

namespace gp {

ActiveTheme::ActiveTheme(std::function<std::string()> storedId) : storedId_(std::move(storedId)) {}

const ThemeSpec& ActiveTheme::current() const {
  const ThemeSpec* active = current_.load(std::memory_order_acquire);
  if (active) return *active;
  const ThemeSpec* initial = &ThemeRegistry::theme(storedId_ ? storedId_() : std::string());
  // Several first readers agree on one value: whoever stores first wins, and
  // an apply() that raced ahead is kept.
  if (current_.compare_exchange_strong(active, initial, std::memory_order_acq_rel)) return *initial;
  return *active;
}

void ActiveTheme::apply(std::string_view id) {
  current_.store(&ThemeRegistry::theme(id), std::memory_order_release);
}

}  // namespace gp
