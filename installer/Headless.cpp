/*
 * Chooses the installer's mode from environment variables and runs an install or uninstall without
 * a window. runHeadless() leaves the work to InstallerCore and turns its results into printed
 * lines and an exit status.
 */
#include "installer/Headless.h"

#include <string>

#include "platform/foundation/Environment.h"

namespace gp::installer {

namespace {

// An unset variable matches nothing, not even an empty value.
bool is(const Environment& env, const char* name, std::string_view value) {
  auto got = env.get(name);
  return got && *got == value;
}

void line(std::FILE* to, const std::string& text) {
  std::fputs(text.c_str(), to);
  std::fputc('\n', to);
}

std::string joined(const std::vector<std::string>& labels) {
  std::string out;
  for (const auto& label : labels) out += (out.empty() ? "" : ", ") + label;
  return out;
}

}  // namespace

// Headless is tested first and so wins over the layout report. Within it, any action other than
// "uninstall", or none, means install.
InstallerMode chooseMode(const Environment& env) {
  if (is(env, "GLIMMERPOD_INSTALL_HEADLESS", "1")) {
    return is(env, "GLIMMERPOD_INSTALL_ACTION", "uninstall") ? InstallerMode::HeadlessUninstall
                                                              : InstallerMode::HeadlessInstall;
  }
  if (is(env, "GLIMMERPOD_INSTALL_DUMPLAYOUT", "1")) return InstallerMode::LayoutReport;
  return InstallerMode::Window;
}

int runHeadless(InstallerCore& core, bool uninstall, const ILang& lang, std::FILE* out, std::FILE* err) {
  line(out, "root: " + core.paths().appDir() + " | " + core.paths().home);
  if (uninstall) {
    UninstallResult result = core.uninstall();
    line(out, "uninstalled: " + (result.labels.empty() ? std::string("(nothing)") : joined(result.labels)));
    for (const auto& warning : result.warnings) line(err, warning);
    for (const auto& failure : result.failures) line(err, lang.L("未能移除：", "Not removed: ") + failure);
    std::fflush(out);
    // Warnings are printed but leave the status at 0; only failures make it 1.
    return result.failures.empty() ? 0 : 1;
  }
  bool failed = false;
  // install() returns once all steps have run, so these lines appear together at the end, not as
  // each step finishes.
  for (const StepResult& step : core.install()) {
    // Failure is tested before skipped, so a step with both shows FAIL. The padding in "ok  "
    // keeps the tags equally wide.
    const char* tag = !step.ok ? "FAIL" : step.skipped ? "skip" : "ok  ";
    line(out, std::string("[") + tag + "] " + stepTitle(step.step, lang) + " — " + step.detail);
    failed |= !step.ok;
  }
  std::fflush(out);
  return failed ? 1 : 0;
}

}  // namespace gp::installer
