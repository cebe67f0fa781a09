#pragma once
// The three made-up sessions the Settings tab's list preview shows: a
// working, a needing and a finished one, in the user's language. Their
// terminal names make their identities unlike any real session's.
#include <vector>

#include "app/core/model/SessionRow.h"

namespace gp {

class AppSettings;

namespace previewsessions {

// A fresh list on every call, its task titles in the current language.
std::vector<SessionRow> all(const AppSettings& s);

}  // namespace previewsessions
}  // namespace gp
