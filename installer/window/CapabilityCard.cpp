#include "installer/window/CapabilityCard.h"

#include <algorithm>

#include "installer/window/Palette.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"

namespace gp::installer {

namespace {

std::shared_ptr<Label> cardLabel(const char* name, std::string text, FontDescriptor font, DynamicColor color) {
  auto label = std::make_shared<Label>(std::move(text));
  label->layer()->name = name;
  label->setFont(font);
  label->setTextColor(color);
  label->setAlignment(TextAlignment::Center);
  return label;
}

}  // namespace

CapabilityCard::CapabilityCard(std::string symbol, DynamicColor tint, std::string name, std::string status)
    : box_(std::make_shared<BadgeBox>(std::move(symbol), tint)),
      nameLabel_(cardLabel("name", std::move(name), roundedFont(11, FontWeight::Semibold), icolor::kText)),
      statusLabel_(cardLabel("status", std::move(status), roundedFont(10), icolor::kText3)) {
  layer()->name = "card";
  setTranslatesAutoresizingMaskIntoConstraints(false);
  // A long status is cut short rather than widening the card.
  statusLabel_->setTruncation(TruncationMode::Tail);
  statusLabel_->setMaximumNumberOfLines(1);
  statusLabel_->setContentCompressionResistancePriority(250, LayoutAxis::Horizontal);

  auto column = std::make_shared<StackView>(StackOrientation::Vertical,
                                            std::vector<std::shared_ptr<View>>{box_, nameLabel_, statusLabel_});
  column->setAlignment(StackAlignment::Center);
  column->setSpacing(6);
  column->setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(column);
  LayoutConstraint::activate({column->topAnchor().equalTo(topAnchor(), 12),
                              column->bottomAnchor().equalTo(bottomAnchor(), -11),
                              column->leadingAnchor().equalTo(leadingAnchor(), 6),
                              column->trailingAnchor().equalTo(trailingAnchor(), -6)});
  apply(State::idle);
}

void CapabilityCard::apply(State state) {
  state_ = state;
  box_->configure(state);
  setNeedsDisplay();
}

void CapabilityCard::setStatus(std::string status) {
  statusLabel_->setText(std::move(status));
  if (onStatusChange) onStatusChange();
}

double CapabilityCard::fittingWidth() const {
  // The column is 6 points in from either side.
  return std::max(nameLabel_->intrinsicContentSize().width, statusLabel_->intrinsicContentSize().width) + 2 * 6;
}

void CapabilityCard::setStatusTruncation(TruncationMode mode) { statusLabel_->setTruncation(mode); }

void CapabilityCard::updateLayer() {
  const CardLook look = cardLook(state_);
  layer()->cornerRadius = 11;
  layer()->cornerCurve = CornerCurve::Continuous;
  layer()->borderWidth = 1;
  layer()->backgroundColor = resolve(icolor::kCard);
  layer()->borderColor = resolve(look.cardBorder);
}

}  // namespace gp::installer
