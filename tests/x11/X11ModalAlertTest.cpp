// A modal alert on a real display, under a window manager: it runs a loop of
// its own inside whoever opened it, and takes its clicks and keys from the
// display there, whether it was opened by a click, a key or a timer.
#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/ui/Alert.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/x11/X11Geometry.h"
#include "platform/x11/X11Keys.h"
#include "tests/x11/X11TestDesktop.h"

namespace gp::x11test {
namespace {

constexpr WindowStyleMask kAlertOwnerStyle = windowstyle::kTitled | windowstyle::kClosable;

enum class Opener { Click, Key, Timer };
enum class Answer { ClickSecondButton, Return };

// A view that opens the alert when a key reaches it.
class KeyOpener : public ProbeView {
 public:
  KeyOpener() : ProbeView(Color::white(0.8)) {}
  void keyDown(const Event& e) override {
    ProbeView::keyDown(e);
    if (onKey) onKey();
  }
  std::function<void()> onKey;
};

class X11ModalAlertTest : public X11Test {
 protected:
  // Runs the alert the way the app does, from inside whatever opened it.
  // Meanwhile the user answers through the display once the alert shows; a
  // watchdog ends a run that never hears them, so a broken loop fails the
  // test instead of hanging it.
  void openAlert(Answer answer) {
    Alert alert(*app);
    alert.setMessageText("Uninstall Glimmerpod?");
    alert.setInformativeText("Removes the app.");
    alert.addButton("Uninstall");
    alert.addButton("Cancel");
    answered_ = false;
    answer_ = answer;
    current_ = &alert;
    const int round = ++rounds_;
    // Posted work runs in every mode, so it runs inside the modal loop too.
    loop.after(0.02, [this, round] { answerWhenShown(round); });
    loop.after(8.0, [this, round] {
      if (round == rounds_ && current_) app->stopModal(modalresponse::kAbort);
    });
    responses_[round] = alert.runModal();
    current_ = nullptr;
  }

  void answerWhenShown(int round) {
    if (round != rounds_ || !current_ || answered_) return;
    Window* w = current_->window();
    const bool shown = w && w->isVisible() && probe->viewable(w->windowNumber()) && app->keyWindow() == w;
    if (!shown) {
      loop.after(0.02, [this, round] { answerWhenShown(round); });
      return;
    }
    answered_ = true;
    if (answer_ == Answer::Return) {
      probe->key(static_cast<uint8_t>(xKeycodeFor(keycode::kReturn)));
    } else {
      const Rect r = current_->buttonRectOnScreen(1);
      const ScreenPoint px = server().geometry().screenToPixels({r.midX(), r.midY()});
      probe->click(static_cast<int>(px.x), static_cast<int>(px.y));
    }
  }

  std::optional<ModalResponse> response(int round) const {
    auto it = responses_.find(round);
    if (it == responses_.end()) return std::nullopt;
    return it->second;
  }

  int rounds_ = 0;
  Alert* current_ = nullptr;  // the alert running now
  Answer answer_ = Answer::Return;
  bool answered_ = false;
  std::map<int, ModalResponse> responses_;
};

TEST_F(X11ModalAlertTest, AnAlertTakesItsClickAndReturnWhereverItWasOpenedFrom) {
  startDesktop({}, true);
  auto w = makeWindow(Rect::make(100, 300, 360, 220), kAlertOwnerStyle);
  auto content = std::make_shared<KeyOpener>();
  auto button = std::make_shared<Button>("Uninstall Glimmerpod");
  button->setFrame(Rect::make(80, 90, 200, 32));
  content->addSubview(button);
  w->setContentView(content);
  w->makeKeyAndOrderFront();
  w->makeFirstResponder(content.get());
  app->activate();
  settle();

  Answer answer = Answer::ClickSecondButton;
  button->setAction([&](Control&) { openAlert(answer); });
  content->onKey = [&] { openAlert(answer); };

  struct Case {
    Opener opener;
    Answer answer;
    ModalResponse expected;
  };
  const Case cases[] = {
      {Opener::Click, Answer::ClickSecondButton, modalresponse::kAlertFirstButton + 1},
      {Opener::Click, Answer::Return, modalresponse::kAlertFirstButton},
      {Opener::Key, Answer::ClickSecondButton, modalresponse::kAlertFirstButton + 1},
      {Opener::Key, Answer::Return, modalresponse::kAlertFirstButton},
      {Opener::Timer, Answer::ClickSecondButton, modalresponse::kAlertFirstButton + 1},
      {Opener::Timer, Answer::Return, modalresponse::kAlertFirstButton},
      // Once more from a click: the window that opened it goes on working.
      {Opener::Click, Answer::Return, modalresponse::kAlertFirstButton},
  };
  for (const Case& c : cases) {
    const int round = rounds_ + 1;
    const char* opener = c.opener == Opener::Click ? "click" : c.opener == Opener::Key ? "key" : "timer";
    SCOPED_TRACE(std::string("opened by a ") + opener + ", answered by " +
                 (c.answer == Answer::Return ? "Return" : "a click"));
    answer = c.answer;
    // The opener's window takes the keyboard back before each round.
    w->makeKeyAndOrderFront();
    w->makeFirstResponder(content.get());
    ASSERT_TRUE(pumpUntil([&] { return app->keyWindow() == w.get(); }));
    settle();
    LoopHandle timer;
    switch (c.opener) {
      case Opener::Click: {
        auto [x, y] = rootPixel(*w, button->convertPointTo({100, 16}, nullptr));
        probe->click(x, y);
        break;
      }
      case Opener::Key:
        probe->key(static_cast<uint8_t>(xKeycodeFor(0x00)));  // "a"
        break;
      case Opener::Timer:
        timer = loop.addTimer(0.05, false, [&] { openAlert(answer); });
        break;
    }
    ASSERT_TRUE(pumpUntil([&] { return response(round).has_value(); }, 15)) << "the alert never opened";
    EXPECT_EQ(*response(round), c.expected) << "the alert did not hear the user";
    EXPECT_TRUE(answered_);
    settle();
  }
}

}  // namespace
}  // namespace gp::x11test
