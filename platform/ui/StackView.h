#pragma once
// Lines up its arranged subviews in a row or a column with constraints:
// spacing between them (with custom spacing after any one), edge insets,
// an alignment across the line, and a distribution along it (fill: the
// views keep their sizes and the one that hugs least takes the slack;
// fill equally: all the same size). Hidden arranged views take no room.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"

namespace gp {

enum class StackOrientation { Horizontal, Vertical };

// Across the line: Leading is the top of a row and the left of a column,
// Trailing the bottom of a row and the right of a column.
enum class StackAlignment { Fill, Leading, Center, Trailing, FirstBaseline };

enum class StackDistribution { Fill, FillEqually };

class StackView : public View {
 public:
  explicit StackView(StackOrientation orientation = StackOrientation::Horizontal,
                     const std::vector<std::shared_ptr<View>>& views = {});

  StackOrientation orientation() const { return orientation_; }
  void setOrientation(StackOrientation o);
  double spacing() const { return spacing_; }
  void setSpacing(double spacing);
  StackAlignment alignment() const { return alignment_; }
  void setAlignment(StackAlignment a);
  StackDistribution distribution() const { return distribution_; }
  void setDistribution(StackDistribution d);
  void setEdgeInsets(EdgeInsets insets);
  // The gap after `view` instead of the spacing.
  void setCustomSpacing(double spacing, const View* after);
  std::optional<double> customSpacing(const View* after) const;

  // Arranged views become subviews and are laid out by constraints.
  void addArrangedSubview(std::shared_ptr<View> view);
  void insertArrangedSubview(std::shared_ptr<View> view, size_t index);
  // Stops arranging the view; it stays a subview.
  void removeArrangedSubview(const View* view);
  const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
  // The arranged views that take room.
  std::vector<View*> visibleArrangedSubviews() const;

  void updateConstraints() override;
  void subviewDidChangeHidden(View& view) override;
  void willRemoveSubview(View& view) override;

 private:
  void rearrange() { setNeedsUpdateConstraints(true); }

  StackOrientation orientation_;
  double spacing_ = 8;
  StackAlignment alignment_ = StackAlignment::Center;
  StackDistribution distribution_ = StackDistribution::Fill;
  EdgeInsets insets_;
  std::vector<std::shared_ptr<View>> arranged_;
  std::unordered_map<const View*, double> custom_;
  std::vector<ConstraintPtr> own_;
};

}  // namespace gp
