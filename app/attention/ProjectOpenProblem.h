#pragma once
// What the user is told where they clicked when a recent project cannot be
// opened in the editor: which editor was asked, and that it is not installed
// (its command is nowhere to be found) or why it did not start. In the
// language of the settings.
#include <string>

#include "app/core/model/EditorApp.h"
#include "platform/foundation/Expected.h"

namespace gp {

class AppSettings;

std::string projectOpenProblem(const AppSettings& settings, EditorApp editor, const Error& error);

}  // namespace gp
