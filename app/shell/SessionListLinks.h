#pragma once
// What every session list of one program shares: one emoji picker, so a
// single picker is open at a time whichever list opened it (the recent
// emoji live in the settings, so every opening shows the same), and the
// system's alert sound for a refused action. The popover and the main window
// hand it to the lists they make. Empty parts leave a list its own picker
// and silent. Main thread only.
#include <functional>
#include <memory>

namespace gp {

class EmojiPicker;
class SessionListView;

struct SessionListLinks {
  std::shared_ptr<EmojiPicker> iconPicker;
  std::function<void()> beep;

  void applyTo(SessionListView& list) const;
};

}  // namespace gp
