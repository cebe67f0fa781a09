#pragma once
// What the hot-key recorder shows in each of its looks: its title (text,
// font, colour) and its surface (fill and border). Colours are the theme's
// and the user's status colours, resolved by the view when it displays.
#include <optional>
#include <string>

#include "app/core/HotKeyAction.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/FontDescriptor.h"

namespace gp {

class AppSettings;
class KeyNames;

enum class RecorderPhase {
  idle,          // shows the combination, or that none is set
  recording,     // waits for a key press
  needModifier,  // still recording: a key came without a modifier
};

struct RecorderLook {
  std::string title;
  FontDescriptor font;
  DynamicColor titleColor;
  DynamicColor fill;
  DynamicColor border;
};

RecorderLook recorderLook(RecorderPhase phase, const std::optional<HotKeyCombo>& combo,
                          const AppSettings& settings, const KeyNames& keys);
std::string recorderToolTip(const AppSettings& settings);

}  // namespace gp
