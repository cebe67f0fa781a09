#pragma once
// Other applications' trees on a display, read over the desktop's
// accessibility bus (AT-SPI2): the switch that says whether it is on, read
// and followed on the session bus, and the interface the focus ring's pane
// locator asks. Main thread only.
#include <memory>

#include "platform/foundation/Expected.h"
#include "platform/foundation/WeakPtr.h"

namespace gp {

class Accessibility;
class AtspiAccessibility;
class WindowList;
struct IntegrationContext;

namespace atspi {
class AccessibilityBusStatus;
}

class DisplayAccessibility {
 public:
  // The error says why not (no session bus). `scale` is the display's pixels
  // per point; `windows` the display's window list, which places the trees'
  // windows.
  static Expected<std::unique_ptr<DisplayAccessibility>> start(IntegrationContext& context,
                                                               std::shared_ptr<const WindowList> windows,
                                                               double scale);
  ~DisplayAccessibility();

  std::shared_ptr<Accessibility> accessibility() const;

 private:
  DisplayAccessibility() = default;

  std::shared_ptr<AtspiAccessibility> accessibility_;
  // After the interface: the status's callbacks reach it, so the status goes first.
  std::unique_ptr<atspi::AccessibilityBusStatus> status_;
  WeakPtrFactory<DisplayAccessibility> weak_{this};  // last
};

}  // namespace gp
