#pragma once
// A row of segments, each with a label and/or an image. Selecting one
// (select-one), toggling any number (select-any) or pressing without a
// lasting selection (momentary) sends the action; selectedSegment() then
// names the segment the user acted on.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

namespace gp {

enum class SegmentTracking { SelectOne, SelectAny, Momentary };

class SegmentedControl : public Control {
 public:
  struct Segment {
    std::string label;
    std::shared_ptr<const Image> image;
    double width = 0;  // 0: as wide as its content, sharing any extra room
    bool enabled = true;
    bool selected = false;
    int tag = 0;
  };
  static constexpr double kHeight = 24;

  SegmentedControl();
  explicit SegmentedControl(const std::vector<std::string>& labels, SegmentTracking mode = SegmentTracking::SelectOne);

  int segmentCount() const { return static_cast<int>(segments_.size()); }
  const std::vector<Segment>& segments() const { return segments_; }
  void setImage(std::shared_ptr<const Image> image, int segment);
  void setSegmentEnabled(bool enabled, int segment);
  void setTag(int tag, int segment);

  void setTrackingMode(SegmentTracking mode);
  // The selected segment (select-one), the last one acted on (select-any),
  // the one being pressed (momentary); -1 when none. Setting it selects
  // without sending the action.
  int selectedSegment() const { return selectedSegment_; }
  void setSelectedSegment(int segment);
  bool isSelected(int segment) const;
  void setSelected(bool selected, int segment);

  // In the control's coordinates.
  Rect frameOfSegment(int segment) const;
  int segmentAt(Point local) const;

  Size intrinsicContentSize() const override;
  void mouseDown(const Event& e) override;
  void mouseUp(const Event& e) override;

 protected:
  void stateChanged() override;
  // Setters, clicks and state changes only mark the control; its segments'
  // layers are rebuilt here, in the display pass.
  void updateLayer() override;

 private:
  bool valid(int segment) const { return segment >= 0 && segment < segmentCount(); }
  double contentWidth(const Segment& s) const;
  std::vector<double> widths() const;
  void changed();

  std::vector<Segment> segments_;
  SegmentTracking mode_ = SegmentTracking::SelectOne;
  int selectedSegment_ = -1;
  int pressed_ = -1;
  std::shared_ptr<Layer> drawing_;  // rebuilt at every display
};

}  // namespace gp
