#pragma once
// The status item's button as the capsule shows it: update() counts the
// published rows into segments and puts their picture on the button, tick()
// moves the working dot's pulse on while a session works. A picture is drawn
// only when what it shows changed (the segments, their colours, the pulse
// value, the appearance or the scale); otherwise the button keeps the one it
// has. The pulse comes back to the same few values every 1.2 s, so the last
// pictures drawn are kept by their look and shown again instead of being
// drawn anew ten times a second. The tray's square pictures of a look (one
// per size a host may draw) are kept with it the same way; while the pulse
// runs the look says it moves, so a tray asks for the one size its host
// shows. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/model/SessionRow.h"
#include "app/shell/StatusCapsule.h"
#include "platform/graphics/Image.h"

namespace gp {

class AppSettings;
class StatusBarButton;

class CapsuleButton {
 public:
  explicit CapsuleButton(const AppSettings& settings) : settings_(settings) {}

  // The button the capsule goes on; none draws nothing.
  void attach(StatusBarButton* button) { button_ = button; }
  // Counts the rows and shows their capsule.
  void update(const std::vector<SessionRow>& rows);
  // The 0.1 s animation step: only while the last rows counted one "working".
  void tick();
  std::int64_t spinnerIndex() const { return spinnerIndex_; }

 private:
  void redraw();
  // The square pictures of one look drawn so far, by side in pixels.
  using Squares = std::map<int, std::shared_ptr<const Image>>;
  struct Kept {
    CapsuleLook look;
    std::shared_ptr<const Image> picture;
    std::shared_ptr<Squares> squares = std::make_shared<Squares>();
  };
  // The kept pictures of `look`, the button's drawn now when there is none.
  const Kept& keptFor(const CapsuleLook& look);

  const AppSettings& settings_;
  StatusBarButton* button_ = nullptr;
  std::int64_t spinnerIndex_ = 0;
  std::vector<MenuSeg> segments_;  // of the last rows counted
  std::optional<CapsuleLook> shown_;
  // The pictures drawn last, newest at the back; a pulse cycle's worth and a few more.
  static constexpr std::size_t kKeptPictures = 16;
  std::vector<Kept> pictures_;
};

}  // namespace gp
