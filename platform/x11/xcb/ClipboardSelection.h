#pragma once
// The display's clipboard (the CLIPBOARD selection) as the application's
// text clipboard. Copying takes ownership of the selection and answers the
// other programs that ask for its text (as UTF8_STRING or STRING, or the
// list of targets); pasting asks the owner to convert it into a property of
// our own small window and reads it when the owner says it is there, or
// gives up after a second. A text too large for one transfer (the
// incremental protocol) pastes nothing. Main thread.
#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/ui/TextClipboard.h"
#include "platform/x11/xcb/XcbConnection.h"

namespace gp::x11 {

class ClipboardSelection final : public TextClipboard {
 public:
  ClipboardSelection(XcbConnection& x, MainLoop& loop);
  ~ClipboardSelection() override;
  ClipboardSelection(const ClipboardSelection&) = delete;
  ClipboardSelection& operator=(const ClipboardSelection&) = delete;

  void setText(std::string text) override;
  void readText(TextReply reply) override;
  // True when the event was about the selection and has been handled.
  bool handle(const xcb_generic_event_t& e);

 private:
  void answerRequest(const xcb_selection_request_event_t& request);
  void received(const xcb_selection_notify_event_t& notify);
  void finishReads(std::optional<std::string> text);

  XcbConnection& x_;
  MainLoop& loop_;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_ = 0, targets_ = 0, incr_ = 0, text_atom_ = 0, property_ = 0;
  std::optional<std::string> owned_;  // our text while we own the selection
  std::vector<TextReply> waiting_;    // reads answered by the next conversion
  LoopHandle timeout_;
  WeakPtrFactory<ClipboardSelection> weak_{this};
};

}  // namespace gp::x11
