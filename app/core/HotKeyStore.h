#pragma once
// The user's hot-key combinations in the user defaults. Nothing stored means
// the action's default; a stored key code of -1 means the user cleared it.
#include <optional>

#include "app/core/HotKeyAction.h"

namespace gp {

class UserDefaults;

class HotKeyStore {
 public:
  // The defaults must outlive the store.
  explicit HotKeyStore(UserDefaults& defaults) : defaults_(defaults) {}

  // Stored integers are taken by their low 32 bits; a value that is not a
  // number reads as 0, as the defaults' integer reading gives.
  std::optional<HotKeyCombo> load(HotKeyAction action) const;
  // Stores the combination, or -1 and 0 for none.
  void persist(HotKeyAction action, const std::optional<HotKeyCombo>& combo);

 private:
  UserDefaults& defaults_;
};

}  // namespace gp
