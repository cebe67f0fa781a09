#pragma once
// A small header inside a section: a bold caption, a note after it on the
// same baseline, and a divider line from the note to the trailing edge.
#include <memory>
#include <string>

#include "app/settingswindow/PageBlock.h"
#include "app/widgets/WidgetContext.h"
#include "platform/ui/Label.h"

namespace gp {

class SubsectionHeader : public PageBlock {
 public:
  static constexpr double kHeight = 16;
  static constexpr double kNoteGap = 7;
  static constexpr double kRuleGap = 9;

  SubsectionHeader(WidgetContext& ctx, std::string title, std::string note);

  const Label& title() const { return *title_; }
  const Label& note() const { return *note_; }
  const View& rule() const { return *rule_; }

  double heightForWidth(double) const override { return kHeight; }
  void layout() override;

 private:
  std::shared_ptr<Label> title_, note_;
  std::shared_ptr<View> rule_;
};

}  // namespace gp
