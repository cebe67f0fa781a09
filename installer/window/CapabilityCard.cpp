#include "installer/window/CapabilityCard.h"

#include <string>
#include <vector>

#include "installer/window/FittedPath.h"
#include "installer/window/Palette.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TextMeasure.h"

namespace gp::installer {

namespace {

// A path keeps this far from the card's sides, more than the labels' 6.
constexpr double kPathInset = 8;
constexpr double kTop = 12, kBottom = 11, kSides = 6, kGap = 6;

// One line of a font as a line that holds every script of the row: a
// Chinese name ("扩展") is set in a fallback font that reaches higher and
// lower than the Latin one ("App"), so a line of each measured alone would
// put their baselines apart. Every card sets its lines on these, whatever
// its own texts' script, and so its name and status sit on the same
// baselines as the other cards'.
struct RowLine {
  double ascent = 0, descent = 0;
};

RowLine rowLine(const std::string& scripts, const FontDescriptor& font) {
  const TextMetrics m = measureText(scripts, font);
  return {m.firstBaseline, m.size.height - m.firstBaseline};
}

std::shared_ptr<Label> cardLabel(const char* name, std::string text, FontDescriptor font, DynamicColor color) {
  auto label = std::make_shared<Label>(std::move(text));
  label->layer()->name = name;
  label->setFont(font);
  label->setTextColor(color);
  label->setAlignment(TextAlignment::Center);
  return label;
}

}  // namespace

CapabilityCard::CapabilityCard(std::string symbol, DynamicColor tint, std::string name, std::string status,
                               const std::string& scripts)
    : box_(std::make_shared<BadgeBox>(std::move(symbol), tint)),
      nameLabel_(cardLabel("name", std::move(name), roundedFont(11, FontWeight::Semibold), icolor::kText)),
      statusLabel_(cardLabel("status", status, roundedFont(10), icolor::kText3)), status_(std::move(status)) {
  layer()->name = "card";
  setTranslatesAutoresizingMaskIntoConstraints(false);
  // A long status is cut short rather than widening the card.
  statusLabel_->setTruncation(TruncationMode::Tail);
  statusLabel_->setMaximumNumberOfLines(1);
  statusLabel_->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);

  for (const std::shared_ptr<View>& v : std::vector<std::shared_ptr<View>>{box_, nameLabel_, statusLabel_}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(v);
  }
  // Top to bottom: the badge, the name and the status, each line placed by
  // its baseline on a line of the row's scripts, so the card is as tall
  // whatever its own texts and the names of a row share one baseline.
  const RowLine nameLine = rowLine(scripts, nameLabel_->font());
  const RowLine statusLine = rowLine(scripts, statusLabel_->font());
  std::vector<ConstraintPtr> constraints = {
      box_->topAnchor().equalTo(topAnchor(), kTop),
      box_->centerXAnchor().equalTo(centerXAnchor()),
      nameLabel_->firstBaselineAnchor().equalTo(box_->bottomAnchor(), kGap + nameLine.ascent),
      statusLabel_->firstBaselineAnchor().equalTo(nameLabel_->firstBaselineAnchor(),
                                                  nameLine.descent + kGap + statusLine.ascent),
      bottomAnchor().equalTo(statusLabel_->firstBaselineAnchor(), statusLine.descent + kBottom),
  };
  for (Label* label : {nameLabel_.get(), statusLabel_.get()}) {
    constraints.push_back(label->centerXAnchor().equalTo(centerXAnchor()));
    constraints.push_back(label->leadingAnchor().greaterThanOrEqualTo(leadingAnchor(), kSides));
    constraints.push_back(label->trailingAnchor().lessThanOrEqualTo(trailingAnchor(), -kSides));
  }
  LayoutConstraint::activate(constraints);
  apply(State::idle);
}

void CapabilityCard::apply(State state) {
  state_ = state;
  box_->configure(state);
  setNeedsDisplay();
}

void CapabilityCard::setStatus(std::string status) {
  status_ = std::move(status);
  statusIsPath_ = false;
  statusLabel_->setTruncation(TruncationMode::Tail);
  statusLabel_->setText(status_);
}

void CapabilityCard::setStatusPath(std::string path) {
  status_ = std::move(path);
  statusIsPath_ = true;
  // Should even the shortest form not fit, the last folder stays.
  statusLabel_->setTruncation(TruncationMode::Middle);
  statusLabel_->setText(status_);
  setNeedsLayout();
}

void CapabilityCard::layout() {
  View::layout();
  if (!statusIsPath_) return;
  const std::string shown = fittedPath(status_, bounds().size.width - 2 * kPathInset, statusLabel_->font());
  // The same text next time: the pass this starts changes nothing more.
  if (shown != statusLabel_->text()) statusLabel_->setText(shown);
}

void CapabilityCard::updateLayer() {
  const CardLook look = cardLook(state_);
  layer()->cornerRadius = 11;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  layer()->backgroundColor = resolve(icolor::kCard);
  layer()->borderColor = resolve(look.cardBorder);
}

}  // namespace gp::installer
