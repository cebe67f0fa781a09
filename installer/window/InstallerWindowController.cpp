/*
 * Drives the installer window: it builds the content, runs installs and uninstalls on the engine
 * in s_.core, and turns their results into texts, card states and button titles. An install goes
 * from primaryTapped() through runInstall() to the work queue; step starts and final results
 * return over the main queue to stepWillRun() and installDidFinish(). launchAfterInstall_ decides
 * whether the main button installs or launches the app. An uninstall runs straight from its click
 * handler, without the work queue.
 */
#include "installer/window/InstallerWindowController.h"

#include "installer/HookMerge.h"
#include "installer/window/LayoutReport.h"
#include "installer/window/Palette.h"
#include "platform/ui/Alert.h"

namespace gp::installer {

namespace {

// The separator goes before each label but the first: "a" and "b" give "a, b", or "a、b" in
// Chinese, and an empty list gives an empty string.
std::string joinedLabels(const std::vector<std::string>& labels, const ILang& lang) {
  std::string out;
  for (const auto& label : labels) out += (out.empty() ? "" : (lang.isZH() ? "、" : ", ")) + label;
  return out;
}

}  // namespace

// build() can't move into the constructor: weak_from_this() is empty until a shared_ptr owns the
// object, and the button actions would then do nothing.
std::shared_ptr<InstallerWindowController> InstallerWindowController::create(InstallerWindowServices services) {
  std::shared_ptr<InstallerWindowController> controller(new InstallerWindowController(std::move(services)));
  controller->build();
  return controller;
}

InstallerWindowController::InstallerWindowController(InstallerWindowServices services) : s_(std::move(services)) {}

InstallerWindowController::~InstallerWindowController() = default;

void InstallerWindowController::build() {
  content_ = std::make_unique<InstallerContent>(s_.lang, s_.app.applicationIconImage());
  window_ = std::make_unique<Window>(s_.app, Rect::make(0, 0, InstallerContent::kWidth, 432),
                                     windowstyle::kTitled | windowstyle::kClosable);
  window_->setTitle(L("安装 Glimmerpod", "Install Glimmerpod"));
  window_->setTitleVisibility(TitleVisibility::Hidden);
  window_->setTitlebarAppearsTransparent(true);
  window_->setMovableByWindowBackground(true);
  window_->setBackgroundColor(icolor::kBase);
  window_->center();

  // The controller owns the content, whose buttons hold these actions; a strong pointer in them
  // would form a cycle and keep the controller alive for good.
  std::weak_ptr<InstallerWindowController> weak = weak_from_this();
  content_->primary().setAction([weak](Control&) {
    if (auto self = weak.lock()) self->primaryTapped();
  });
  content_->uninstallLink().setAction([weak](Control&) {
    if (auto self = weak.lock()) self->uninstallTapped();
  });
  window_->setContentView(content_->view());
  // The first texts go in before the content is measured below; the 432 points given to the window
  // are only a starting height. Resizing moves the window's middle, hence the second center().
  showFirstState();

  View& view = *content_->view();
  view.layoutSubtreeIfNeeded();
  window_->setContentSize(view.fittingSize());
  window_->center();
}

// The sandbox notice replaces either of the other subheads. Without an earlier install the cards
// keep the statuses that makeCard() gave them.
void InstallerWindowController::showFirstState() {
  const bool installed = s_.core->isAlreadyInstalled();
  content_->headline().setText("Glimmerpod");
  std::string subhead = installed ? L("已安装 · 版本 1.0", "Installed · version 1.0")
                                  : L("托盘里的 Claude Code 会话雷达",
                                      "A radar for your Claude Code sessions, in the tray");
  if (s_.core->paths().isSandboxed)
    subhead = L("⚠︎ 测试模式：只会写入沙箱目录", "⚠︎ Test mode: writes to a sandbox directory only");
  content_->subhead().setText(std::move(subhead));
  content_->uninstallLink().setHidden(!installed);
  if (installed) {
    showAppPlace();
    content_->card(InstallStep::hooks).setStatus(L("已接线", "Wired"));
    content_->card(InstallStep::extensions).setStatus(L("已安装", "Installed"));
  }
  for (InstallStep step : kAllSteps) content_->card(step).apply(CardState::idle);
  showPrimary(installed ? L("重新安装", "Reinstall") : L("开始安装", "Install"), icolor::kWorking);
}

void InstallerWindowController::showAppPlace() {
  // Where the app went, as the user reads paths; the tool tip adds the command.
  const InstallPaths& paths = s_.core->paths();
  CapabilityCard& card = content_->card(InstallStep::app);
  card.setStatusPath(displayPath(paths.appDir(), paths.home));
  card.setToolTip(displayPath(paths.appDir(), paths.home) + "\n" + L("命令：", "Command: ") +
                  displayPath(paths.programLink(), paths.home));
}

// Undoes the swap made in runInstall(), which hides the button and shows the bar. Each way an
// install can end has to come through here, or the slot keeps showing the bar.
void InstallerWindowController::showPrimary(std::string title, const DynamicColor& fill) {
  PillButton& primary = content_->primary();
  primary.setTitle(std::move(title));
  primary.setFill(fill);
  primary.setEnabled(true);
  primary.setHidden(false);
  content_->progress().setHidden(true);
}

void InstallerWindowController::show() {
  window_->makeKeyAndOrderFront();
  s_.app.activate(true);
}

std::string InstallerWindowController::wiredEventsText() const {
  const std::string count = std::to_string(hookmerge::kWiring.size());
  return L(count + " 个事件", count + " events");
}

std::string InstallerWindowController::layoutReport() { return installer::layoutReport(window_->contentView()); }

void InstallerWindowController::primaryTapped() {
  if (launchAfterInstall_) {
    launchApp();
  } else {
    runInstall();
  }
}

void InstallerWindowController::runInstall() {
  // installDidFinish() clears the flag, so a call during a running install is dropped.
  if (installing_) return;
  installing_ = true;
  content_->headline().setText(L("正在安装", "Installing"));
  content_->subhead().setText(L("大约需要几秒钟", "This takes a few seconds"));
  // A failed attempt leaves its reason in the tool tip, which would otherwise linger over the new
  // text.
  content_->subhead().setToolTip(std::nullopt);
  content_->uninstallLink().setHidden(true);
  content_->primary().setHidden(true);
  content_->progress().setHidden(false);
  content_->progress().set(kFirstProgress);
  for (InstallStep step : kAllSteps) content_->card(step).apply(CardState::idle);

  // The work keeps the engine, never the window: a closed installer only
  // drops what comes back.
  std::weak_ptr<InstallerWindowController> weak = weak_from_this();
  // The task captures these locals rather than this, so it never reads s_ from a controller that
  // is gone. The main queue is held by reference and must outlive the work.
  std::shared_ptr<InstallerCore> core = s_.core;
  TaskQueue& main = s_.main;
  s_.work.async([weak, core, &main] {
    // Checked only before the engine starts: if the controller is gone by now nothing is
    // installed, but losing it later doesn't stop the install.
    if (weak.expired()) return;
    // Views are updated only in tasks on the main queue. The weak pointer is locked inside those
    // tasks, so the work queue never holds a reference whose release could destroy the controller
    // there.
    std::vector<StepResult> results = core->install([weak, &main](InstallStep step) {
      main.async([weak, step] {
        if (auto self = weak.lock()) self->stepWillRun(step);
      });
    });
    main.async([weak, results = std::move(results)] {
      if (auto self = weak.lock()) self->installDidFinish(results);
    });
  });
}

void InstallerWindowController::stepWillRun(InstallStep step) {
  CapabilityCard& card = content_->card(step);
  card.apply(CardState::running);
  card.setStatus(L("进行中", "Working"));
  const double index = static_cast<double>(step);
  // Counts the steps before this one: of three, the second (index 1) sets 1/3 and the third 2/3.
  // The bar is filled only in installDidFinish().
  content_->progress().set(index / static_cast<double>(kAllSteps.size()));
}

// A step with no entry in results keeps the look it last had. One failure is enough to withhold
// the launch button; the subhead gives the first failure's reason, while later ones show only on
// their cards.
void InstallerWindowController::installDidFinish(const std::vector<StepResult>& results) {
  installing_ = false;
  content_->progress().set(1);
  const StepResult* firstFailure = nullptr;
  for (const StepResult& result : results) {
    CapabilityCard& card = content_->card(result.step);
    // Tested before skipped, so a step that carries both marks shows as failed.
    if (!result.ok) {
      if (!firstFailure) firstFailure = &result;
      card.apply(CardState::failed);
      card.setStatus(L("失败", "Failed"));
    } else if (result.skipped) {
      card.apply(CardState::skipped);
      card.setStatus(L("已跳过", "Skipped"));
    } else {
      card.apply(CardState::ok);
      if (result.step == InstallStep::app)
        showAppPlace();
      else
        card.setStatus(result.step == InstallStep::hooks ? wiredEventsText() : L("已装入", "Installed"));
    }
  }
  if (firstFailure) {
    content_->headline().setText(L("安装未完成", "Install incomplete"));
    content_->subhead().setText(firstFailure->detail);
    // Two lines may cut a long reason short; the whole of it stays at hand.
    content_->subhead().setToolTip(firstFailure->detail);
    launchAfterInstall_ = false;
    showPrimary(L("重试", "Try again"), icolor::kWorking);
  } else {
    content_->headline().setText(L("装好了", "All set"));
    content_->subhead().setText(L("重开一个 Claude Code 会话即可看到状态", "Restart a Claude Code session to see it light up"));
    launchAfterInstall_ = true;
    showPrimary(L("启动 Glimmerpod", "Launch Glimmerpod"), icolor::kDoneFill);
  }
}

void InstallerWindowController::launchApp() {
  // Whether the app starts is its own business; the installer is done either way.
  (void)s_.launcher.open(s_.core->paths().installedProgram());
  // The delayed call captures the application rather than this, because the controller may be gone
  // when it fires.
  Application& app = s_.app;
  app.loop().after(kQuitDelay, [&app] { app.terminate(); });
}

void InstallerWindowController::uninstallTapped() {
  Alert alert(s_.app);
  alert.setAlertStyle(AlertStyle::Warning);
  alert.setMessageText(L("卸载 Glimmerpod？", "Uninstall Glimmerpod?"));
  alert.setInformativeText(L("将移除 App、状态 hook、settings.json 里的接线和编辑器扩展。你自己的其它 hook 不受影响。",
                             "Removes the app, the status hook, its settings.json wiring and the editor extension. "
                             "Your own hooks are left untouched."));
  alert.addButton(L("卸载", "Uninstall"));
  alert.addButton(L("取消", "Cancel"));
  // The first button is the first one added, so swapping the addButton() calls would make Cancel
  // uninstall. Any other answer changes nothing.
  if (alert.runModal() != modalresponse::kAlertFirstButton) return;
  showUninstalled(s_.core->uninstall());
}

void InstallerWindowController::showUninstalled(const UninstallResult& result) {
  // A warning alone is enough to count as incomplete. The other branch relies on this: with no
  // failures there is at least one warning, so front() has an element to return.
  const bool clean = result.failures.empty() && result.warnings.empty();
  if (clean) {
    content_->headline().setText(L("已卸载", "Uninstalled"));
    content_->subhead().setText(result.labels.empty() ? L("没找到已安装的内容", "Nothing was installed")
                                                      : L("已移除：", "Removed: ") + joinedLabels(result.labels, s_.lang));
    content_->subhead().setToolTip(std::nullopt);
  } else {
    // Something of ours stayed: say what, and keep the link for another try.
    const std::string why = !result.failures.empty() ? L("未能移除：", "Not removed: ") + result.failures.front()
                                                     : result.warnings.front();
    content_->headline().setText(L("卸载未完成", "Uninstall incomplete"));
    content_->subhead().setText(why);
    content_->subhead().setToolTip(why);
  }
  for (InstallStep step : kAllSteps) {
    content_->card(step).apply(CardState::idle);
    // After an incomplete uninstall the cards return to idle but keep their earlier statuses.
    if (clean) content_->card(step).setStatus(L("已移除", "Removed"));
  }
  // The main button may still be set to launch from an earlier install; it has to install again
  // now.
  launchAfterInstall_ = false;
  showPrimary(L("重新安装", "Reinstall"), icolor::kWorking);
  content_->uninstallLink().setHidden(clean);
}

}  // namespace gp::installer
