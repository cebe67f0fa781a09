#pragma once
// The tabs of the main window, by their index.
namespace gp {

enum class MainTab : int { sessions = 0, stats = 1, recent = 2, settings = 3 };

}  // namespace gp
