#pragma once
// How the sound pop-ups name the desktop sound theme's alert sounds: in
// words of the interface's language ("Complete", "完成"), never the theme's
// file names ("complete", "dialog-warning"), which are what the sound files
// store and the status hook plays.
#include <string>
#include <string_view>

namespace gp {
class AppSettings;
}

namespace gp::choices {

// The readable name of a theme sound; a name the theme does not have shows
// as it is stored.
std::string soundTitleOf(std::string_view name, const AppSettings& s);

}  // namespace gp::choices
