#pragma once
// Shows the tooltip of whichever of our windows has one on show: one panel
// for the application, placed below the pointer on the screen that holds
// it, and put away when the window's tooltip goes, the window orders out
// or closes. Main thread only.
#include <cstdint>
#include <memory>

namespace gp {

class Application;
class ToolTipPanel;
class Window;

class ToolTipController {
 public:
  explicit ToolTipController(Application& app);
  ~ToolTipController();
  ToolTipController(const ToolTipController&) = delete;
  ToolTipController& operator=(const ToolTipController&) = delete;

  // The window's visibleToolTip() changed.
  void toolTipDidChange(Window& source);
  // The window ordered out or is going.
  void windowGone(const Window& window);

  // The panel while a tooltip is on show, else none.
  ToolTipPanel* shownPanel() const;
  // The window whose tooltip is on show (0: none).
  uint32_t sourceWindow() const { return source_; }

 private:
  void hide();

  Application& app_;
  std::unique_ptr<ToolTipPanel> panel_;
  const Window* sourceWindow_ = nullptr;
  uint32_t source_ = 0;
};

}  // namespace gp
