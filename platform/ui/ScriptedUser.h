#pragma once
// The person at the screen, scripted: answers for the menus, alerts and open
// panels the interface puts up, used once each in the order given (one queue
// per kind), and a log of what was put up and how it was answered. With no
// answer queued, a menu stays on screen and an alert or open panel waits in
// its modal run for events, as it would for a real person.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace gp {

class ScriptedUser {
 public:
  // ---- Answers ----
  // The next menu: choose the item with this title (or close it without a choice).
  void willChooseMenuItem(std::string title) { menuAnswers_.push_back(MenuAnswer{std::move(title)}); }
  void willDismissMenu() { menuAnswers_.push_back(MenuAnswer{}); }
  // The next alert: press the button with this index (0 is the first) or title.
  void willPressAlertButton(int index) { alertAnswers_.push_back(AlertAnswer{index, {}}); }
  void willPressAlertButton(std::string title) { alertAnswers_.push_back(AlertAnswer{{}, std::move(title)}); }
  // The next open panel: choose these paths (or cancel it).
  void willChooseFiles(std::vector<std::string> paths) { panelAnswers_.push_back(PanelAnswer{false, std::move(paths)}); }
  void willCancelOpenPanel() { panelAnswers_.push_back(PanelAnswer{true, {}}); }

  struct MenuAnswer {
    std::optional<std::string> title;  // none: close without choosing
  };
  struct AlertAnswer {
    std::optional<int> index;
    std::optional<std::string> title;
  };
  struct PanelAnswer {
    bool cancel = false;
    std::vector<std::string> paths;
  };
  std::optional<MenuAnswer> takeMenuAnswer() { return take(menuAnswers_); }
  std::optional<AlertAnswer> takeAlertAnswer() { return take(alertAnswers_); }
  std::optional<PanelAnswer> takePanelAnswer() { return take(panelAnswers_); }

  // ---- What was put up ----
  struct ShownMenu {
    std::vector<std::string> items;  // titles; separators as "-"
    std::optional<std::string> chosen;
  };
  struct ShownAlert {
    std::string style;  // "warning", "informational" or "critical"
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons;
    int pressed = -1;  // -1: no button (the run was ended otherwise)
  };
  struct ShownOpenPanel {
    std::string message;
    std::string prompt;
    bool files = true, folders = false, multiple = false;
    std::vector<std::string> allowedTypes;
    std::vector<std::string> offered;   // what the script chose
    std::vector<std::string> accepted;  // what the panel let through
    bool cancelled = false;
  };
  std::vector<ShownMenu> menus;
  std::vector<ShownAlert> alerts;
  std::vector<ShownOpenPanel> openPanels;

 private:
  template <typename T>
  static std::optional<T> take(std::deque<T>& q) {
    if (q.empty()) return std::nullopt;
    T v = std::move(q.front());
    q.pop_front();
    return v;
  }
  std::deque<MenuAnswer> menuAnswers_;
  std::deque<AlertAnswer> alertAnswers_;
  std::deque<PanelAnswer> panelAnswers_;
};

}  // namespace gp
