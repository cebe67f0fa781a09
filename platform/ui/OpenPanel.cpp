#include "platform/ui/OpenPanel.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/foundation/Files.h"
#include "platform/ui/Application.h"
#include "platform/ui/DesktopFileChooser.h"
#include "platform/ui/OpenPanelView.h"
#include "platform/ui/FolderEntries.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/SearchField.h"

namespace gp {

namespace fs = std::filesystem;

namespace {
// The chooser's window: it can take the keys, and Escape cancels the panel.
class OpenPanelWindow : public Panel {
 public:
  OpenPanelWindow(Application& app, OpenPanel& panel)
      : Panel(app, Rect::make(0, 0, OpenPanelView::kWidth, OpenPanelView::kHeight), windowstyle::kTitled),
        panel_(panel) {}
  bool canBecomeKey() const override { return true; }
  void cancelOperation() override { panel_.cancel(); }

 private:
  OpenPanel& panel_;
};
}  // namespace

OpenPanel::OpenPanel(Application& app) : app_(app) {}

OpenPanel::~OpenPanel() { weak_.invalidateWeakPtrs(); }

Window* OpenPanel::window() const { return window_.get(); }

std::vector<std::string> OpenPanel::acceptable(const std::vector<std::string>& paths) const {
  std::vector<std::string> out;
  const ChooserRules rules{canChooseFiles, canChooseDirectories, allowedFileTypes};
  for (const auto& raw : paths) {
    fs::path p(raw);
    // A relative path would depend on the working directory: never taken.
    if (raw.empty() || !p.is_absolute()) continue;
    p = p.lexically_normal();
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    if (ec || !fs::exists(st)) continue;
    if (fs::is_directory(st)) {
      if (!canChooseDirectories) continue;
    } else if (!rules.allowsFileNamed(p.filename().string())) {
      continue;
    }
    std::string s = p.string();
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    if (!allowsMultipleSelection) break;
  }
  return out;
}

std::optional<ModalResponse> OpenPanel::answerFromScript() {
  ScriptedUser* user = app_.user();
  if (!user) return std::nullopt;
  ScriptedUser::ShownOpenPanel shown;
  shown.message = message;
  shown.prompt = prompt;
  shown.files = canChooseFiles;
  shown.folders = canChooseDirectories;
  shown.multiple = allowsMultipleSelection;
  shown.allowedTypes = allowedFileTypes;
  user->openPanels.push_back(shown);
  logIndex_ = user->openPanels.size() - 1;
  auto answer = user->takePanelAnswer();
  if (!answer) return std::nullopt;
  auto& log = user->openPanels[logIndex_];
  if (answer->cancel) {
    log.cancelled = true;
    return modalresponse::kCancel;
  }
  log.offered = answer->paths;
  paths_ = acceptable(answer->paths);
  log.accepted = paths_;
  // Nothing the panel would let through: the user could only cancel.
  if (paths_.empty()) {
    log.cancelled = true;
    return modalresponse::kCancel;
  }
  return modalresponse::kOK;
}

ModalResponse OpenPanel::runModal() {
  paths_.clear();
  if (auto scripted = answerFromScript()) return *scripted;
  running_ = true;
  modal_ = true;
  showWindow();
  ModalResponse response = app_.runModal(*window_);
  modal_ = false;
  running_ = false;
  window_->orderOut();
  window_.reset();
  if (response != modalresponse::kOK) {
    paths_.clear();
    response = modalresponse::kCancel;
  }
  return response;
}

void OpenPanel::begin(std::function<void(ModalResponse)> completion) {
  paths_.clear();
  if (auto scripted = answerFromScript()) {
    if (completion) completion(*scripted);
    return;
  }
  running_ = true;
  completion_ = std::move(completion);
  if (app_.desktopFileChooser()) {
    askDesktop();
    return;
  }
  showWindow();
  window_->makeKeyAndOrderFront();
}

void OpenPanel::askDesktop() {
  FileChooserRequest request;
  request.title = title.empty() ? message : title;
  request.acceptLabel = prompt;
  request.directories = canChooseDirectories && !canChooseFiles;
  request.multiple = allowsMultipleSelection;
  request.filterName = filterName;
  request.fileTypes = allowedFileTypes;
  request.folder = directory;
  request.parentWindow = parentWindow;
  askingDesktop_ = true;
  const uint64_t asked = ++desktopAsks_;  // an answer to an earlier run is not this one's
  app_.desktopFileChooser()->open(request, weak_.bind([this, asked](FileChooserAnswer answer) {
    if (asked != desktopAsks_ || !askingDesktop_) return;
    askingDesktop_ = false;
    if (!running_) return;  // cancelled meanwhile
    switch (answer.kind) {
      case FileChooserAnswer::Kind::Chosen:
        // The desktop's chooser is held to this panel's rules all the same.
        paths_ = acceptable(answer.paths);
        finish(paths_.empty() ? modalresponse::kCancel : modalresponse::kOK);
        return;
      case FileChooserAnswer::Kind::Cancelled: cancel(); return;
      case FileChooserAnswer::Kind::Unavailable:
        showWindow();
        window_->makeKeyAndOrderFront();
        return;
    }
  }));
}

void OpenPanel::showWindow() {
  window_ = std::make_unique<OpenPanelWindow>(app_, *this);
  window_->setTitle(title.empty() ? prompt : title);
  window_->setHidesOnDeactivate(false);
  window_->setLevel(windowlevel::kModalPanel);
  auto view = std::make_shared<OpenPanelView>(*this, home.empty() ? files::homeDir() : home);
  window_->setContentView(view);
  (void)window_->makeFirstResponder(&view->pathField());
  window_->center();
}

bool OpenPanel::choose(const std::vector<std::string>& paths) {
  if (!running_) return false;
  std::vector<std::string> ok = acceptable(paths);
  if (ok.empty()) return false;
  paths_ = std::move(ok);
  finish(modalresponse::kOK);
  return true;
}

void OpenPanel::cancel() {
  if (!running_) return;
  paths_.clear();
  finish(modalresponse::kCancel);
}

void OpenPanel::finish(ModalResponse response) {
  if (ScriptedUser* user = app_.user(); user && logIndex_ < user->openPanels.size()) {
    user->openPanels[logIndex_].accepted = paths_;
    user->openPanels[logIndex_].cancelled = response != modalresponse::kOK;
  }
  // Answered once: a later choose() or cancel() in the same run changes nothing.
  running_ = false;
  if (modal_) {
    app_.stopModal(response);
    return;
  }
  // The window may be the one whose button is answering: it goes away after
  // this turn, not under its own feet.
  if (window_) {
    window_->orderOut();
    std::shared_ptr<Panel> done(std::move(window_));
    app_.loop().async([done] {});
  }
  auto completion = std::move(completion_);
  completion_ = nullptr;
  if (completion) completion(response);
}

}  // namespace gp
