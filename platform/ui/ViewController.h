#pragma once
// Owns one view and says how large it would like to be shown. The view is
// made on first use by loadView(); windows and popovers call the appearance
// hooks as the view comes and goes. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/system/Subscription.h"

namespace gp {

class View;

class ViewController {
 public:
  ViewController();
  virtual ~ViewController();
  ViewController(const ViewController&) = delete;
  ViewController& operator=(const ViewController&) = delete;

  // The view, loaded first when needed.
  View& view();
  const std::shared_ptr<View>& sharedView();
  bool isViewLoaded() const { return static_cast<bool>(view_); }
  void setView(std::shared_ptr<View> view);

  // The size the controller's view would like in a popover or window; (0, 0)
  // means no preference. Observers hear every change.
  Size preferredContentSize() const { return preferred_; }
  void setPreferredContentSize(Size size);
  [[nodiscard]] Subscription observePreferredContentSize(std::function<void(Size)> fn);

  std::string title;

  // Hooks ---------------------------------------------------------------------
  // Makes the view; the default makes an empty plain view.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear() {}
  virtual void viewDidAppear() {}
  virtual void viewWillDisappear() {}
  virtual void viewDidDisappear() {}
  // After each layout pass of the window that shows the view, from
  // viewWillAppear until viewDidDisappear.
  virtual void viewDidLayout() {}

 private:
  struct Observers;
  std::shared_ptr<View> view_;
  Size preferred_;
  std::shared_ptr<Observers> observers_;
};

}  // namespace gp
