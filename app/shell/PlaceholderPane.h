#pragma once
// What a tab shows while its pane is not built: the tab's title, centred,
// and nothing else. It does no work in or out of view. Main thread only.
#include <memory>
#include <string>

#include "app/widgets/TabPane.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace gp {

class PlaceholderPane : public View, public TabPane {
 public:
  explicit PlaceholderPane(std::string title);

  const std::string& title() const { return title_->text(); }

  // TabPane
  View& paneView() override { return *this; }
  void paneDidAppear() override {}
  void paneDidDisappear() override {}
  void refresh(const std::optional<UsageSnapshot>&) override {}
  Size minimumSize() const override { return {}; }

  void layout() override;

 private:
  std::shared_ptr<Label> title_;
};

}  // namespace gp
