#pragma once
// The clipboard text fields copy to and paste from. On a display it is the
// display's own (the X11 CLIPBOARD selection), shared with other programs;
// without one it lives in this process. Reading may take a round trip to
// the program that holds the text, so the answer comes through a callback
// on the main thread, at once or a little later. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gp {

class TextClipboard {
 public:
  using TextReply = std::function<void(std::optional<std::string>)>;
  virtual ~TextClipboard() = default;
  virtual void setText(std::string text) = 0;
  // Calls `reply` once: with the text, or nothing when the clipboard holds none.
  virtual void readText(TextReply reply) = 0;
};

// A clipboard of this process alone.
class MemoryClipboard final : public TextClipboard {
 public:
  void setText(std::string text) override { text_ = std::move(text); }
  void readText(TextReply reply) override { reply(text_); }

 private:
  std::optional<std::string> text_;
};

// The application's clipboard as views see it: one object for the
// application's life, handing everything to the clipboard put in place
// (the process's own until a display's replaces it).
class ClipboardSlot final : public TextClipboard {
 public:
  void setBackend(std::shared_ptr<TextClipboard> backend) {
    backend_ = backend ? std::move(backend) : std::make_shared<MemoryClipboard>();
  }
  void setText(std::string text) override { backend_->setText(std::move(text)); }
  void readText(TextReply reply) override { backend_->readText(std::move(reply)); }

 private:
  std::shared_ptr<TextClipboard> backend_ = std::make_shared<MemoryClipboard>();
};

}  // namespace gp
