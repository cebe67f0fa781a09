#pragma once
// Puts a copy of `from` at `to` without ever leaving `to` missing or half
// written: the copy is made beside the target under a hidden temporary name and
// then swapped in with one rename. When anything fails the old item stays.
#include <optional>
#include <string>

#include "platform/foundation/Expected.h"

namespace gp::installer {

// `mode`, when given, is set on the copy's top item before the swap.
Expected<void> replaceWithCopy(const std::string& from, const std::string& to,
                               std::optional<unsigned> mode = std::nullopt);

}  // namespace gp::installer
