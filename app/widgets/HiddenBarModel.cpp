/*
 * Decides whether the bar offers an undo, shows the count or is hidden. The mode is worked out
 * from the undo path and the count whenever it is needed, so there is no separate mode to keep in
 * step. Changes end in render(), which notifies the view; a one-shot timer ends an undo by itself.
 */
#include "app/widgets/HiddenBarModel.h"

namespace gp {

HiddenBarModel::~HiddenBarModel() { timer_.invalidate(); }

void HiddenBarModel::update(int count) {
  hiddenCount_ = count;
  // During an undo the new count is only stored; it shows once clearUndo() renders.
  if (!undoCwd_) render();
}

void HiddenBarModel::showUndo(std::string folder, std::string cwd, bool onboarding) {
  undoFolder_ = std::move(folder);
  undoCwd_ = std::move(cwd);
  undoOnboarding_ = onboarding;
  render();
  // A second hide replaces the first undo and starts a full period of its own; the old timer would
  // otherwise end it early.
  timer_.invalidate();
  timer_ = loop_.addTimer(kUndoSeconds, false, weak_.bind([](HiddenBarModel& m) { m.clearUndo(); }));
}

void HiddenBarModel::clearUndo() {
  timer_.invalidate();
  timer_ = {};
  undoCwd_.reset();
  render();
}

std::optional<std::string> HiddenBarModel::tap() {
  if (!undoCwd_) return std::nullopt;
  // Copied first, because clearUndo() empties undoCwd_.
  std::string cwd = *undoCwd_;
  clearUndo();
  return cwd;
}

HiddenBarModel::Mode HiddenBarModel::mode() const {
  // An undo wins over the count, so the bar shows even if the count is still 0.
  if (undoCwd_) return Mode::undo;
  return hiddenCount_ < 1 ? Mode::hidden : Mode::count;
}

std::string HiddenBarModel::labelText(Lang lang) const {
  switch (mode()) {
    case Mode::undo: {
      std::string text = lang == Lang::en ? "Hidden \"" + undoFolder_ + "\""
                                          : "已隐藏「" + undoFolder_ + "」";
      if (undoOnboarding_) text += L(lang, " · 可在 设置 › 已隐藏 恢复", " · Restore in Settings › Hidden");
      return text;
    }
    case Mode::count:
      return std::to_string(hiddenCount_) + L(lang, " 个项目已隐藏", " hidden");
    case Mode::hidden:
      break;
  }
  return {};
}

std::string HiddenBarModel::buttonTitle(Lang lang) const {
  switch (mode()) {
    case Mode::undo: return L(lang, "撤销", "Undo");
    case Mode::count: return L(lang, "恢复", "Restore");
    case Mode::hidden: break;
  }
  return {};
}

void HiddenBarModel::render() {
  const bool wasVisible = visible_;
  visible_ = mode() != Mode::hidden;
  // The view is updated before the owner hears of a new height, so the owner's layout already
  // finds the new state. A change between undo and count keeps the height and reports none.
  if (onRender) onRender();
  if (wasVisible != visible_ && onHeightChange) onHeightChange();
}

}  // namespace gp
