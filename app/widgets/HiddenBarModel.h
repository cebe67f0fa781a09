#pragma once
// The state of the hidden-projects bar: hidden (nothing hidden, no offer;
// height 0), the count of hidden projects with "Restore", or for 5 s after
// the user hides a project, that project's name with "Undo". The undo offer
// is restarted by another hide, and ends when its timer fires, on "Undo" or
// on clearUndo(); it then falls back to the count or to hidden. A count
// that arrives during the offer shows when the offer ends.
//
// The timer runs on the main loop and holds the model weakly, so a bar that
// is gone when it fires is left alone. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/settings/Localization.h"
#include "platform/foundation/LoopHandle.h"
#include "platform/foundation/MainLoop.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class HiddenBarModel {
 public:
  static constexpr double barHeight = 30;
  static constexpr double kUndoSeconds = 5.0;

  enum class Mode { hidden, count, undo };

  explicit HiddenBarModel(MainLoop& loop) : loop_(loop) {}
  ~HiddenBarModel();
  HiddenBarModel(const HiddenBarModel&) = delete;
  HiddenBarModel& operator=(const HiddenBarModel&) = delete;

  // Called after every state change, before onHeightChange.
  std::function<void()> onRender;
  // The bar has just appeared or disappeared (its height already changed).
  std::function<void()> onHeightChange;

  void update(int count);
  void showUndo(std::string folder, std::string cwd, bool onboarding);
  void clearUndo();
  // The button: during the offer, ends it and returns the working
  // directory to restore; otherwise none (the owner opens the hidden list).
  std::optional<std::string> tap();

  Mode mode() const;
  bool visible() const { return visible_; }
  double height() const { return visible_ ? barHeight : 0; }
  const std::optional<std::string>& undoCwd() const { return undoCwd_; }
  bool timerRunning() const { return timer_.isValid(); }

  std::string labelText(Lang lang) const;
  std::string buttonTitle(Lang lang) const;

 private:
  void render();

  MainLoop& loop_;
  int hiddenCount_ = 0;
  std::optional<std::string> undoCwd_;
  std::string undoFolder_;
  bool undoOnboarding_ = false;
  LoopHandle timer_;
  bool visible_ = false;
  WeakPtrFactory<HiddenBarModel> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
