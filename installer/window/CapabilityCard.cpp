#include "installer/window/CapabilityCard.h"

#include "installer/window/FittedPath.h"
#include "installer/window/Palette.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"

namespace gp::installer {

namespace {

// A path keeps this far from the card's sides, more than the column's 6.
constexpr double kPathInset = 8;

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
      statusLabel_(cardLabel("status", status, roundedFont(10), icolor::kText3)), status_(std::move(status)) {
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
