// The display's clipboard between two programs on one display: what one
// copies the other pastes, either way round, a clipboard nobody holds gives
// nothing, and copying elsewhere takes the clipboard from us.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemClock.h"
#include "platform/x11/xcb/ClipboardSelection.h"
#include "platform/x11/xcb/XcbConnection.h"
#include "tests/x11/TestServers.h"

namespace gp {
namespace {

// One program's connection and clipboard, its events on the shared loop.
struct Program {
  std::unique_ptr<x11::XcbConnection> x;
  std::unique_ptr<x11::ClipboardSelection> clipboard;
  Program(const std::string& display, MainLoop& loop) {
    auto opened = x11::XcbConnection::open(display, false);
    if (!opened) return;
    x = std::move(*opened);
    clipboard = std::make_unique<x11::ClipboardSelection>(*x, loop);
    x->setHandler([this](const xcb_generic_event_t& e) { clipboard->handle(e); });
    x->attach(loop);
  }
  // Copies, and waits until the server has made it the holder: the other
  // program's next request comes after.
  void copy(const std::string& text) {
    clipboard->setText(text);
    x11::Reply<xcb_get_input_focus_reply_t> roundTrip(
        xcb_get_input_focus_reply(x->c(), xcb_get_input_focus(x->c()), nullptr));
  }
};

class X11ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = x11test::VirtualDisplay::start();
    if (!display_) GTEST_SKIP() << "no Xvfb here";
    a_ = std::make_unique<Program>(display_->name, loop_);
    b_ = std::make_unique<Program>(display_->name, loop_);
    ASSERT_TRUE(a_->clipboard && b_->clipboard);
  }
  // What `program` pastes, once the clipboard answered (or gave up).
  std::optional<std::string> paste(Program& program) {
    bool answered = false;
    std::optional<std::string> text;
    program.clipboard->readText([&](std::optional<std::string> t) {
      answered = true;
      text = std::move(t);
    });
    loop_.runNested(LoopMode::Default, [&] { return answered; });
    EXPECT_TRUE(answered);
    return text;
  }

  SystemClock clock_;
  RunLoop loop_{clock_.media()};
  std::unique_ptr<x11test::VirtualDisplay> display_;
  std::unique_ptr<Program> a_, b_;
};

TEST_F(X11ClipboardTest, WhatOneCopiesTheOtherPastes) {
  EXPECT_EQ(paste(*b_), std::nullopt) << "nobody holds the clipboard yet";
  a_->copy("#00AA88 \xE4\xBC\x9A");
  EXPECT_EQ(paste(*b_), "#00AA88 \xE4\xBC\x9A");
  EXPECT_EQ(paste(*a_), "#00AA88 \xE4\xBC\x9A");
  // The other copies: it holds the clipboard now, and we answer with its text.
  b_->copy("second");
  EXPECT_EQ(paste(*a_), "second");
  // Two pastes at once share one conversion.
  int answers = 0;
  for (int i = 0; i < 2; ++i)
    a_->clipboard->readText([&](std::optional<std::string> t) { answers += t == "second"; });
  loop_.runNested(LoopMode::Default, [&] { return answers == 2; });
  EXPECT_EQ(answers, 2);
  // Its holder gone, the clipboard is empty again.
  b_.reset();
  EXPECT_EQ(paste(*a_), std::nullopt);
}

}  // namespace
}  // namespace gp
