#pragma once
// Opens the emoji picker in a floating, non-activating panel under an
// anchor and closes it again. One instance shows at most one picker: a new
// present() closes the open one without calling its callbacks. Owners that
// show several session lists share one instance.
//
// A pick calls onPick, then closes; Remove calls onRemove, then closes;
// Upload closes first, then calls onUpload (which may show an open panel).
// A press anywhere outside the panel (in another application or in another
// window of this one) closes it, and the press still reaches its target.
// Escape closes the panel alone; the next press or present() tidies up.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "app/widgets/WidgetContext.h"
#include "platform/foundation/WeakPtr.h"
#include "platform/system/Subscription.h"
#include "platform/graphics/Geometry.h"

namespace gp {

class EmojiIconPicker;
class Panel;

class EmojiPicker {
 public:
  struct Callbacks {
    std::function<void(const std::string&)> onPick;
    std::function<void()> onUpload;
    std::function<void()> onRemove;
  };

  // The context must outlive the picker.
  explicit EmojiPicker(WidgetContext& ctx);
  ~EmojiPicker();
  EmojiPicker(const EmojiPicker&) = delete;
  EmojiPicker& operator=(const EmojiPicker&) = delete;

  // `anchor` in screen points.
  void present(const Rect& anchor, Callbacks callbacks);
  void dismiss();

  Panel* activePanel() const { return panel_.get(); }
  EmojiIconPicker* activeController() const { return controller_.get(); }

 private:
  WidgetContext& ctx_;
  std::unique_ptr<Panel> panel_;
  std::shared_ptr<EmojiIconPicker> controller_;
  Subscription globalMonitor_;
  Subscription localMonitor_;
  std::unique_ptr<Panel> retiredPanel_;
  std::shared_ptr<EmojiIconPicker> retiredController_;
  WeakPtrFactory<EmojiPicker> weak_{this};  // last: dies before the members its callbacks use
};

}  // namespace gp
